#include "box_watcher.h"
#include "format_settings.h"
#include "button.h"
#include "main_form.h"
#include "memo.h"
#include "result_box.h"
#include "result_text.h"
#include "status_area.h"
#include "status_bar.h"
#include "status_panel.h"
#include "table_row.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QSizeGrip>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

class MainForm : public testing::Test {
protected:
    void SetUp() override
    {
        // The expected texts spell the separator of the C locale.
        ASSERT_EQ(DefaultFormatSettings().ThousandSeparator, ",");
        form = std::make_unique<TForm1>();
    }

    void ShowAndWait()
    {
        form->Show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    std::unique_ptr<TForm1> form;
};

// Where the control lies in the form's client area, whatever holds it.
QRect BoundsInForm(const QWidget* control)
{
    return {control->mapTo(control->window(), QPoint(0, 0)), control->size()};
}

// The form's controls in the order they were made, which is the order they lie over one
// another in: the status bars where the strip that holds them lies.
QList<QWidget*> ControlsInOrder(const QWidget& form)
{
    QList<QWidget*> controls;
    for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        controls += qobject_cast<TStatusArea*>(child) != nullptr
                        ? child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)
                        : QList<QWidget*>{child};
    }
    return controls;
}

TEST_F(MainForm, HasItsCaptionClientSizeFontAndIcon)
{
    EXPECT_EQ(form->windowTitle(), "Halvenor");
    EXPECT_EQ(form->size(), QSize(282, 415));
    EXPECT_EQ(form->TextHeight(), 13) << form->FormFont().family().toStdString();
    EXPECT_EQ(form->FormFont().pixelSize(), 11);
    EXPECT_FALSE(form->windowIcon().isNull());
    EXPECT_TRUE(form->windowIcon().availableSizes().contains(QSize(32, 32)));
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Window));
    EXPECT_FALSE(flags.testFlag(Qt::CustomizeWindowHint));
}

// Shown: the strip that holds the status bars lays them out as it is given its size, which
// a widget not yet shown is given as it is shown, as with Qt's layouts.
TEST_F(MainForm, ControlsHaveTheirBoundsInCreationOrder)
{
    ShowAndWait();
    const auto widget = [this](auto member) -> QWidget* { return (*form).*member; };
    const struct {
        const char* Name;
        QWidget* Control;
        QRect Bounds;
    } expected[] = {
        {"Memo3", widget(&TForm1::Memo3), QRect(16, 216, 257, 129)},
        {"Memo2", widget(&TForm1::Memo2), QRect(16, 104, 249, 97)},
        {"Memo1", widget(&TForm1::Memo1), QRect(16, 16, 249, 73)},
        {"SearchBtn1", widget(&TForm1::SearchBtn1), QRect(103, 168, 75, 25)},
        {"SearchBtn2", widget(&TForm1::SearchBtn2), QRect(103, 312, 75, 25)},
        {"StatusBar1", widget(&TForm1::StatusBar1), QRect(0, 377, 282, 19)},
        {"StatusBar2", widget(&TForm1::StatusBar2), QRect(0, 396, 282, 19)},
    };
    const QList<QWidget*> controls = ControlsInOrder(*form);
    ASSERT_EQ(controls.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].Name);
        EXPECT_EQ(controls[static_cast<qsizetype>(i)], expected[i].Control);
        EXPECT_EQ(BoundsInForm(expected[i].Control), expected[i].Bounds);
    }
}

TEST_F(MainForm, MemosAreEditableWrappingBoxesWithTheirLines)
{
    EXPECT_EQ(form->Memo1->Lines(), QStringList({
                                        "What is the smallest multiple of 13 which leaves a ",
                                        "remainder of 1 when divided by each of the ",
                                        "numbers 2 through 12?",
                                    }));
    EXPECT_EQ(form->Memo2->Lines(), QStringList({
                                        "Method 1: Check all odd mutliples of 13 up to ",
                                        "100,000 looking for one leaving a remainder of 1 ",
                                        "when divided by integers 2 through 12.",
                                    }));
    EXPECT_EQ(form->Memo3->Lines(), QStringList({
                                        "Method 2:  Next number after LCM (lowest common ",
                                        "multiple) of integers 2 through 12 will leave a ",
                                        "remainder of 1 when divided by 2 through 12.  But it ",
                                        "may not be a multiple of 13.  If not, we can add 1 to ",
                                        "successive multiples of LCM until we find one that is ",
                                        "a multiple of 13.",
                                        "",
                                    }));
    for (TMemo* memo : {form->Memo1, form->Memo2, form->Memo3}) {
        EXPECT_FALSE(memo->isReadOnly());
        EXPECT_EQ(memo->frameShape(), QFrame::WinPanel);
        EXPECT_EQ(memo->frameShadow(), QFrame::Sunken);
        EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_TRUE(memo->tabChangesFocus());
        EXPECT_EQ(memo->font(), form->FormFont());
    }
    EXPECT_EQ(form->Memo1->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(form->Memo2->palette().color(QPalette::Base),
              QApplication::palette().color(QPalette::Base));
}

// Where a block's text ends, in the coordinates of the memo's window.
int TextBottom(const TMemo* memo, const QTextBlock& block)
{
    const QRect line = memo->cursorRect(QTextCursor(block));
    const QFontMetrics metrics(memo->font());
    const int baseline = line.top() + metrics.ascent();
    return memo->viewport()->mapTo(memo->window(), QPoint(0, baseline + metrics.descent())).y();
}

TEST_F(MainForm, EveryListedLineFitsOnOneVisualLineAboveTheButtons)
{
    ShowAndWait();
    for (const TMemo* memo : {form->Memo1, form->Memo2, form->Memo3}) {
        const QTextDocument* document = memo->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            EXPECT_LE(block.layout()->lineCount(), 1) << block.text().toStdString();
        }
        EXPECT_LE(TextBottom(memo, document->lastBlock()), memo->geometry().bottom());
    }
    EXPECT_LE(TextBottom(form->Memo2, form->Memo2->document()->lastBlock()), form->SearchBtn1->y());
    // Memo3 ends in an empty line; its text ends with the line before.
    EXPECT_LE(TextBottom(form->Memo3, form->Memo3->document()->lastBlock().previous()),
              form->SearchBtn2->y());
}

TEST_F(MainForm, ButtonsAndStatusBarsHaveTheirSettings)
{
    EXPECT_EQ(form->SearchBtn1->text(), "Search #1");
    EXPECT_EQ(form->SearchBtn2->text(), "Search #2");
    for (TStatusBar* bar : {form->StatusBar1, form->StatusBar2}) {
        EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(bar->isSizeGripEnabled());
        const QList<TStatusPanel*> panels = bar->findChildren<TStatusPanel*>();
        ASSERT_EQ(panels.size(), 1);
        EXPECT_TRUE(panels[0]->alignment().testFlag(Qt::AlignHCenter));
        EXPECT_FALSE(panels[0]->text().isEmpty());
        for (QSizeGrip* grip : bar->findChildren<QSizeGrip*>()) {
            EXPECT_EQ(grip->focusPolicy(), Qt::NoFocus);
        }
    }
    EXPECT_TRUE(form->StatusBar1->findChild<TStatusPanel*>()->text().contains("2026"));
    EXPECT_TRUE(form->StatusBar2->findChild<TStatusPanel*>()->text().startsWith("https://"));
}

TEST_F(MainForm, StatusPanelTextIsCentredOnTheBar)
{
    ShowAndWait();
    for (TStatusBar* bar : {form->StatusBar1, form->StatusBar2}) {
        const TStatusPanel* panel = bar->findChild<TStatusPanel*>();
        const QRect text = panel->contentsRect();
        const int centre = panel->mapTo(bar, text.center()).x();
        EXPECT_NEAR(centre, bar->width() / 2, 3);
        EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()), text.width())
            << "the text is cut: " << panel->text().toStdString();
    }
}

// The status bars take the system's font; a machine whose sans-serif falls to a
// monospaced face shows them as a terminal would.
TEST_F(MainForm, StatusBarsShowTheSystemFontInAProportionalFace)
{
    for (TStatusBar* bar : {form->StatusBar1, form->StatusBar2}) {
        const TStatusPanel* panel = bar->findChild<TStatusPanel*>();
        EXPECT_EQ(panel->font(), QApplication::font(bar));
        const QFontMetrics metrics = panel->fontMetrics();
        EXPECT_LT(metrics.horizontalAdvance(QLatin1Char('i')),
                  metrics.horizontalAdvance(QLatin1Char('M')))
            << panel->fontInfo().family().toStdString();
    }
}

TEST_F(MainForm, TabVisitsTheControlsInOrderStartingAtThePuzzle)
{
    ShowAndWait();
    EXPECT_EQ(QApplication::focusWidget(), form->Memo1);
    const QWidget* expected[] = {form->SearchBtn1, form->SearchBtn2, form->Memo2, form->Memo3,
                                 form->Memo1};
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    EXPECT_EQ(form->Memo1->toPlainText().count('\t'), 0);
}

TEST_F(MainForm, ResizingMovesOnlyTheStatusBars)
{
    ShowAndWait();
    const QRect memo3 = form->Memo3->geometry();
    const QRect button1 = form->SearchBtn1->geometry();
    form->resize(400, 500);
    QApplication::processEvents();
    EXPECT_EQ(form->Memo3->geometry(), memo3);
    EXPECT_EQ(form->SearchBtn1->geometry(), button1);
    EXPECT_EQ(BoundsInForm(form->StatusBar2), QRect(0, 481, 400, 19));
    EXPECT_EQ(BoundsInForm(form->StatusBar1), QRect(0, 462, 400, 19));
}

// Run once more with QT_SCALE_FACTOR=2: the bounds above hold in logical pixels, and the
// window is drawn at twice the density.
TEST_F(MainForm, DrawsAtTheScreensDensity)
{
    ShowAndWait();
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                             ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                             : 1.0;
    EXPECT_DOUBLE_EQ(form->devicePixelRatioF(), scale);
    EXPECT_EQ(form->size(), QSize(282, 415));
    EXPECT_EQ(form->FormFont().pixelSize(), 11);
}

// DejaVu Sans at the pixel size whose text height is the one asked for.
QFont FontOfTextHeight(int textHeight)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    for (int pixelSize = 8; pixelSize < 40; ++pixelSize) {
        font.setPixelSize(pixelSize);
        const QFontMetrics metrics(font);
        if (metrics.ascent() + metrics.descent() == textHeight) {
            return font;
        }
    }
    ADD_FAILURE() << "no pixel size gives a text height of " << textHeight;
    return font;
}

// A font of twice the designed text height doubles every bound.
TEST(MainFormScaling, BoundsFollowTheFontsTextHeight)
{
    TForm1 form(FontOfTextHeight(26));
    form.Show();
    EXPECT_EQ(form.TextHeight(), 26);
    EXPECT_EQ(form.size(), QSize(564, 830));
    EXPECT_EQ(form.Memo1->geometry(), QRect(32, 32, 498, 146));
    EXPECT_EQ(form.SearchBtn2->geometry(), QRect(206, 624, 150, 50));
    EXPECT_EQ(BoundsInForm(form.StatusBar2), QRect(0, 792, 564, 38));
    EXPECT_EQ(BoundsInForm(form.StatusBar1), QRect(0, 754, 564, 38));
}

// At a text height of 14 a bound grows by 14/13, to the nearest pixel: 7 is 7.54 and
// becomes 8, 6 is 6.46 and stays 6, 249 is 268.15 and becomes 268. Each status bar's 19
// is 20.46 and becomes 20, where the two together, 38, would be 41.
TEST(MainFormScaling, RoundsToTheNearestPixel)
{
    TForm1 form(FontOfTextHeight(14));
    ASSERT_EQ(form.TextHeight(), 14);
    EXPECT_EQ(form.Scaled(13), 14);
    EXPECT_EQ(form.Scaled(7), 8);
    EXPECT_EQ(form.Scaled(6), 6);
    EXPECT_EQ(form.Scaled(249), 268);
    form.Show();
    EXPECT_EQ(BoundsInForm(form.StatusBar2), QRect(0, 427, 304, 20));
    EXPECT_EQ(BoundsInForm(form.StatusBar1), QRect(0, 407, 304, 20));
}

enum class TClosing { OkButton, Enter, Escape };

using TFormButton = TButton* TForm1::*;

struct TBoxCase {
    const char* Name;
    TFormButton Button;
    Qt::Key Press; // Qt::Key_unknown: a mouse click
    TClosing Closing;
    std::string Expected;
};

class ResultBoxFromButton : public MainForm, public testing::WithParamInterface<TBoxCase> {};

TEST_P(ResultBoxFromButton, ShowsTheSearchTextUntilClosed)
{
    ShowAndWait();
    const TBoxCase& c = GetParam();
    TButton* button = (*form).*c.Button;
    std::string shown;
    QString title;
    bool modal = false;
    TBoxWatcher watcher([&](TResultBox& box) {
        shown = box.TextLabel()->text().toStdString();
        title = box.windowTitle();
        modal = box.isModal() && box.windowModality() == Qt::ApplicationModal;
        switch (c.Closing) {
        case TClosing::OkButton:
            QTest::mouseClick(box.OkButton(), Qt::LeftButton);
            break;
        case TClosing::Enter:
            QTest::keyClick(&box, Qt::Key_Return);
            break;
        case TClosing::Escape:
            QTest::keyClick(&box, Qt::Key_Escape);
            break;
        }
        EXPECT_FALSE(box.isVisible()) << "the box stayed open";
    });
    if (c.Press == Qt::Key_unknown) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        button->setFocus();
        QTest::keyClick(button, c.Press);
    }
    ASSERT_EQ(watcher.BoxesSeen(), 1);
    EXPECT_EQ(WithTimeFieldChecked(shown), c.Expected);
    EXPECT_EQ(title, "halvenor_ui_tests");
    EXPECT_TRUE(modal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResultBoxFromButton,
    testing::Values(
        TBoxCase{"Click1ClosedByOk", &TForm1::SearchBtn1, Qt::Key_unknown, TClosing::OkButton,
                 Search1Shown},
        TBoxCase{"Click2ClosedByEnter", &TForm1::SearchBtn2, Qt::Key_unknown, TClosing::Enter,
                 Search2Shown},
        TBoxCase{"Click2ClosedByEscape", &TForm1::SearchBtn2, Qt::Key_unknown, TClosing::Escape,
                 Search2Shown},
        TBoxCase{"Space1", &TForm1::SearchBtn1, Qt::Key_Space, TClosing::Escape, Search1Shown},
        TBoxCase{"Enter1", &TForm1::SearchBtn1, Qt::Key_Return, TClosing::OkButton, Search1Shown},
        TBoxCase{"Space2", &TForm1::SearchBtn2, Qt::Key_Space, TClosing::Enter, Search2Shown},
        TBoxCase{"KeypadEnter2", &TForm1::SearchBtn2, Qt::Key_Enter, TClosing::Escape,
                 Search2Shown}),
    TRowName());

TEST(ModalBox, BlocksTheMainWindowsButtonsWhateverPressesThem)
{
    TForm1 form;
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    bool secondBox = false;
    TBoxWatcher watcher([&](TResultBox& box) {
        // Closes a second box, should one open, so that the test cannot hang.
        QTimer::singleShot(0, &box, [&] {
            auto* other = qobject_cast<TResultBox*>(QApplication::activeModalWidget());
            if (other != nullptr && other != &box) {
                secondBox = true;
                other->reject();
            }
        });
        // What a screen reader's press action does; Qt blocks only mouse and keys.
        form.SearchBtn2->click();
        QCoreApplication::processEvents();
        box.accept();
    });
    QTest::mouseClick(form.SearchBtn1, Qt::LeftButton);
    ASSERT_EQ(watcher.BoxesSeen(), 1);
    EXPECT_FALSE(secondBox);
}

TEST_F(MainForm, TypingIntoTheMemosChangesNeitherSearch)
{
    ShowAndWait();
    QApplication::clipboard()->setText(QString(100000, QLatin1Char('9')) + "\n%8.0n\r13");
    for (TMemo* memo : {form->Memo1, form->Memo2, form->Memo3}) {
        memo->setFocus();
        QTest::keyClicks(memo, "13 26 100000 %8.0n %d");
        memo->paste();
    }
    EXPECT_EQ(WithTimeFieldChecked(TextOfBoxOpenedBy(form->SearchBtn1, Qt::Key_Return)),
              Search1Shown);
    EXPECT_EQ(WithTimeFieldChecked(TextOfBoxOpenedBy(form->SearchBtn2, Qt::Key_Escape)),
              Search2Shown);
    EXPECT_GT(form->Memo3->toPlainText().size(), 100000);
}

} // namespace
