#include "main_form.h"

#include "application_icon.h"
#include "button.h"
#include "memo.h"
#include "result_box.h"
#include "status_area.h"
#include "status_bar.h"
#include "status_panel.h"

#include "common_multiple_search.h"
#include "odd_multiple_search.h"

#include <QFontMetricsF>

#include <utility>

// Starts null, and the constructor does not set it; whoever creates the form has to.
TForm1* Form1 = nullptr;

namespace {

// These lists are built during static initialisation, so no form may be constructed from another
// file's static initialiser.
const QStringList PuzzleLines{
    QStringLiteral("What is the smallest multiple of 13 which leaves a "),
    QStringLiteral("remainder of 1 when divided by each of the "),
    QStringLiteral("numbers 2 through 12?"),
};

// Odd multiples are enough because a remainder of 1 on division by 2 already makes the number odd.
const QStringList Method1Lines{
    QStringLiteral("Method 1: Check all odd mutliples of 13 up to "),
    QStringLiteral("100,000 looking for one leaving a remainder of 1 "),
    QStringLiteral("when divided by integers 2 through 12."),
};

// Worked through, the LCM is 27720. 27721 leaves 5 when divided by 13, and so fails; the third
// multiple gives 83160 + 1 = 83161 = 13 * 6397.
const QStringList Method2Lines{
    QStringLiteral("Method 2:  Next number after LCM (lowest common "),
    QStringLiteral("multiple) of integers 2 through 12 will leave a "),
    QStringLiteral("remainder of 1 when divided by 2 through 12.  But it "),
    QStringLiteral("may not be a multiple of 13.  If not, we can add 1 to "),
    QStringLiteral("successive multiples of LCM until we find one that is "),
    QStringLiteral("a multiple of 13."),
    QString(),
};

const QString AuthorshipNotice = QStringLiteral("\u00A9 2026 the Halvenor developers");
// Both texts are used twice, in a status panel and as that bar's accessible description, so what
// is read out matches what is shown.
const QString WebAddress = QStringLiteral("https://halvenor.example.org/");

constexpr int PanelWidth = 50;
constexpr int StatusBarHeight = 19;

// Designed bounds in client coordinates.
constexpr QRect Memo1Bounds(16, 16, 249, 73);
// The memo overlaps its button on purpose: it spans y 104 to 201 and the button starts at 168,
// which leaves 64 designed pixels for the inset and the text.
constexpr QRect Memo2Bounds(16, 104, 249, 97);
constexpr QRect Memo3Bounds(16, 216, 257, 129);
constexpr QRect SearchBtn1Bounds(103, 168, 75, 25);
constexpr QRect SearchBtn2Bounds(103, 312, 75, 25);

// A line may end in spaces; they never make it wrap.
QString WithoutTrailingSpaces(QString line)
{
    // A line of nothing but spaces ends up empty, and the fit check then counts it as having no
    // text.
    while (!line.isEmpty() && line.back().isSpace()) {
        line.chop(1);
    }
    return line;
}

} // namespace

TForm1::TForm1(const QFont& font)
    : TForm(font)
{
    SetCaption(QStringLiteral("Halvenor"));
    SetClientSize(282, 415);
    setWindowIcon(ApplicationIcon());
    FitFont([this](const QFont& candidate) { return MemoLinesFit(candidate); });
    CreateMemos();
    CreateButtons();
    CreateStatusBars();
    SetTabOrder();
    DescribeForScreenReaders();
    ScaleToFont();
    // Each bar as high as it would be on its own: scaled, and rounded, by itself, so the
    // strip is laid out once the font's scale is known.
    AlignToBottom({statusArea}, 2 * Scaled(StatusBarHeight));
    Memo1->setFocus();
}

// Every listed line of each memo on one line of its width, and all of them above the
// memo's button (or its bottom edge), in the bounds as they will be scaled.
bool TForm1::MemoLinesFit(const QFont& font) const
{
    const QFontMetricsF metrics(font);
    const struct {
        const QStringList& Lines;
        QRect Bounds;
        int TextBottomLimit;
    } memos[] = {
        {PuzzleLines, Memo1Bounds,
         Scaled(Memo1Bounds.y() + Memo1Bounds.height()) - TMemo::TextInset},
        {Method1Lines, Memo2Bounds, Scaled(SearchBtn1Bounds.y())},
        {Method2Lines, Memo3Bounds, Scaled(SearchBtn2Bounds.y())},
    };
    for (const auto& [lines, bounds, textBottomLimit] : memos) {
        const qreal width = Scaled(bounds.width()) - 2 * TMemo::TextInset;
        // Every list needs at least one line with text: at zero, the height below would subtract a
        // line spacing.
        qsizetype shownLines = 0; // up to the last line with text
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString shown = WithoutTrailingSpaces(lines[i]);
            if (metrics.horizontalAdvance(shown) > width) {
                return false;
            }
            if (!shown.isEmpty()) {
                // Blank lines between texts still count, trailing ones do not: Method2Lines has
                // seven entries but gives 6, so its empty last entry takes no room from the
                // button.
                shownLines = i + 1;
            }
        }
        // Each line's leading lies below its text, so the last one's does not count.
        const qreal textBottom = Scaled(bounds.y()) + TMemo::TextInset +
                                 static_cast<qreal>(shownLines - 1) * metrics.lineSpacing() +
                                 metrics.height();
        // Ending exactly on the limit still fits. For example, unscaled, with a line spacing of 16
        // and a height of 15, method 1 ends at 104 + 2 * 16 + 15 = 151 plus the inset, against
        // 168.
        if (textBottom > textBottomLimit) {
            return false;
        }
    }
    return true;
}

// Created in this order so that each later control lies above the earlier ones.
void TForm1::CreateMemos()
{
    Memo3 = CreateMemo(Memo3Bounds, Method2Lines);
    Memo2 = CreateMemo(Memo2Bounds, Method1Lines);
    Memo1 = CreateMemo(Memo1Bounds, PuzzleLines);
    Memo1->SetColor(Qt::yellow);
}

TMemo* TForm1::CreateMemo(const QRect& bounds, const QStringList& lines)
{
    auto* memo = new TMemo(this);
    memo->setGeometry(bounds);
    // The font first, so that the lines are laid out once.
    memo->setFont(FormFont());
    memo->SetLines(lines);
    return memo;
}

void TForm1::CreateButtons()
{
    SearchBtn1 = CreateButton(SearchBtn1Bounds, QStringLiteral("Search #1"));
    SearchBtn1->SetOnClick([this] { SearchBtn1Click(SearchBtn1); });
    SearchBtn2 = CreateButton(SearchBtn2Bounds, QStringLiteral("Search #2"));
    SearchBtn2->SetOnClick([this] { SearchBtn2Click(SearchBtn2); });
}

TButton* TForm1::CreateButton(const QRect& bounds, const QString& caption)
{
    auto* button = new TButton(this);
    button->setGeometry(bounds);
    button->setFont(FormFont());
    button->SetCaption(caption);
    return button;
}

void TForm1::CreateStatusBars()
{
    statusArea = new TStatusArea(this);
    StatusBar1 = statusArea->AddBar();
    StatusBar2 = statusArea->AddBar();

    const std::pair<TStatusBar*, QString> panels[] = {{StatusBar1, AuthorshipNotice},
                                                      {StatusBar2, WebAddress}};
    for (const auto& [bar, text] : panels) {
        TStatusPanel* panel = bar->AddPanel();
        panel->SetAlignment(Qt::AlignHCenter);
        panel->SetWidth(PanelWidth);
        panel->SetText(text);
    }
}

void TForm1::SetTabOrder()
{
    // Each call places its second control right after its first, so the calls must follow the
    // chain from its start. The buttons come before the memos that explain them, unlike the order
    // of creation.
    setTabOrder(Memo1, SearchBtn1);
    setTabOrder(SearchBtn1, SearchBtn2);
    setTabOrder(SearchBtn2, Memo2);
    setTabOrder(Memo2, Memo3);
}

void TForm1::DescribeForScreenReaders()
{
    // The program's summary is the puzzle's description: a screen reader reads it with the
    // puzzle wherever the user arrives there from, and again on request there (where am I).
    // As a window's description it was heard on some readers' every return to the window,
    // on others' never.
    const struct {
        QWidget* Control;
        QString Name;
        QString Description;
    } descriptions[] = {
        {Memo1, tr("Puzzle"),
         tr("A puzzle of remainders: the smallest multiple of 13 that leaves remainder 1 when "
            "divided by each of 2 to 12, solved two ways")},
        {Memo2, tr("Method 1"), tr("How Search #1 finds the answer")},
        {Memo3, tr("Method 2"), tr("How Search #2 finds the answer")},
        {SearchBtn1, SearchBtn1->text(),
         tr("Runs method 1 and shows the answer and its time in microseconds")},
        {SearchBtn2, SearchBtn2->text(),
         tr("Runs method 2 and shows the answer and its time in microseconds")},
        // A bar is read with its panel's text: a description repeating it was heard twice.
        {StatusBar1, tr("Authorship"), QString()},
        {StatusBar2, tr("Web address"), QString()},
    };
    for (const auto& [control, name, description] : descriptions) {
        control->setAccessibleName(name);
        control->setAccessibleDescription(description);
    }
}

void TForm1::SearchBtn1Click([[maybe_unused]] QObject* Sender)
{
    // The search finishes before the box is created, and the call returns only once the box is
    // closed.
    ShowMessage(OddMultipleSearch());
}

void TForm1::SearchBtn2Click([[maybe_unused]] QObject* Sender)
{
    ShowMessage(CommonMultipleSearch());
}
