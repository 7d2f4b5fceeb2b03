#include "main_form.h"

#include "application_icon.h"
#include "button.h"
#include "memo.h"
#include "result_box.h"
#include "status_bar.h"
#include "status_panel.h"

#include "common_multiple_search.h"
#include "odd_multiple_search.h"

#include <utility>

TForm1* Form1 = nullptr;

namespace {

const QStringList PuzzleLines{
    QStringLiteral("What is the smallest multiple of 13 which leaves a "),
    QStringLiteral("remainder of 1 when divided by each of the "),
    QStringLiteral("numbers 2 through 12?"),
};

const QStringList Method1Lines{
    QStringLiteral("Method 1: Check all odd mutliples of 13 up to "),
    QStringLiteral("100,000 looking for one leaving a remainder of 1 "),
    QStringLiteral("when divided by integers 2 through 12."),
};

const QStringList Method2Lines{
    QStringLiteral("Method 2:  Next number after LCM (lowest common "),
    QStringLiteral("multiple) of integers 2 through 12 will leave a "),
    QStringLiteral("remainder of 1 when divided by 2 through 12.  But it "),
    QStringLiteral("may not be a multiple of 13.  If not, we can add 1 to "),
    QStringLiteral("successive multiples of LCM until we find one that is "),
    QStringLiteral("a multiple of 13."),
    QString(),
};

const QString AuthorshipNotice = QStringLiteral("Halvenor \u00A9 2026 the Halvenor developers");
const QString WebAddress = QStringLiteral("https://halvenor.example.org/");

constexpr int PanelWidth = 50;

} // namespace

TForm1::TForm1(const QFont& font)
    : TForm(font)
{
    SetCaption(QStringLiteral("Halvenor"));
    SetClientSize(282, 415);
    setWindowIcon(ApplicationIcon());
    CreateMemos();
    CreateButtons();
    CreateStatusBars();
    SetTabOrder();
    ScaleToFont();
    Memo1->setFocus();
}

// Created in this order so that each later control lies above the earlier ones.
void TForm1::CreateMemos()
{
    Memo3 = new TMemo(this);
    Memo3->setGeometry(16, 216, 257, 129);
    Memo3->SetLines(Method2Lines);

    Memo2 = new TMemo(this);
    Memo2->setGeometry(16, 104, 249, 97);
    Memo2->SetLines(Method1Lines);

    Memo1 = new TMemo(this);
    Memo1->setGeometry(16, 16, 249, 73);
    Memo1->SetColor(Qt::yellow);
    Memo1->SetLines(PuzzleLines);

    for (TMemo* memo : {Memo1, Memo2, Memo3}) {
        memo->setFont(FormFont());
    }
}

void TForm1::CreateButtons()
{
    SearchBtn1 = new TButton(this);
    SearchBtn1->setGeometry(103, 168, 75, 25);
    SearchBtn1->SetCaption(QStringLiteral("Search #1"));
    connect(SearchBtn1, &QPushButton::clicked, this, [this] { SearchBtn1Click(SearchBtn1); });

    SearchBtn2 = new TButton(this);
    SearchBtn2->setGeometry(103, 312, 75, 25);
    SearchBtn2->SetCaption(QStringLiteral("Search #2"));
    connect(SearchBtn2, &QPushButton::clicked, this, [this] { SearchBtn2Click(SearchBtn2); });

    for (TButton* button : {SearchBtn1, SearchBtn2}) {
        button->setFont(FormFont());
    }
}

void TForm1::CreateStatusBars()
{
    StatusBar1 = new TStatusBar(this);
    StatusBar1->setGeometry(0, 377, 282, 19);
    StatusBar2 = new TStatusBar(this);
    StatusBar2->setGeometry(0, 396, 282, 19);

    const std::pair<TStatusBar*, QString> panels[] = {{StatusBar1, AuthorshipNotice},
                                                      {StatusBar2, WebAddress}};
    for (const auto& [bar, text] : panels) {
        TStatusPanel* panel = bar->AddPanel();
        panel->SetAlignment(Qt::AlignHCenter);
        panel->SetWidth(PanelWidth);
        panel->SetText(text);
    }
    AlignToBottom({StatusBar1, StatusBar2});
}

void TForm1::SetTabOrder()
{
    setTabOrder(Memo1, SearchBtn1);
    setTabOrder(SearchBtn1, SearchBtn2);
    setTabOrder(SearchBtn2, Memo2);
    setTabOrder(Memo2, Memo3);
}

void TForm1::SearchBtn1Click([[maybe_unused]] QObject* Sender)
{
    ShowMessage(OddMultipleSearch());
}

void TForm1::SearchBtn2Click([[maybe_unused]] QObject* Sender)
{
    ShowMessage(CommonMultipleSearch());
}
