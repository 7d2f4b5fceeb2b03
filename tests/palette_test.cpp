// The window drawn under light, dark and high-contrast palettes and under every Qt style
// Debian installs, read back from its pixels.
#include "button.h"
#include "color_contrast.h"
#include "main_form.h"
#include "memo.h"
#include "status_bar.h"
#include "status_panel.h"
#include "table_row.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <vector>

namespace {

QPalette DarkPalette()
{
    QPalette palette;
    const QColor window(53, 53, 53);
    const QColor base(35, 35, 35);
    const QColor text(238, 238, 238);
    for (const auto& [role, color] : {std::pair{QPalette::Window, window},
                                      {QPalette::WindowText, text},
                                      {QPalette::Base, base},
                                      {QPalette::AlternateBase, window},
                                      {QPalette::Text, text},
                                      {QPalette::Button, window},
                                      {QPalette::ButtonText, text},
                                      {QPalette::Light, QColor(80, 80, 80)},
                                      {QPalette::Midlight, QColor(66, 66, 66)},
                                      {QPalette::Mid, QColor(40, 40, 40)},
                                      {QPalette::Dark, QColor(25, 25, 25)},
                                      {QPalette::Shadow, QColor(10, 10, 10)},
                                      {QPalette::Highlight, QColor(42, 130, 218)},
                                      {QPalette::HighlightedText, QColor(Qt::white)}}) {
        palette.setColor(role, color);
    }
    return palette;
}

// As Windows' "High Contrast Black": white text on black, everywhere.
QPalette HighContrastPalette()
{
    QPalette palette{QColor(Qt::black)};
    for (const QPalette::ColorRole role :
         {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase}) {
        palette.setColor(role, Qt::black);
    }
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText}) {
        palette.setColor(role, Qt::white);
    }
    palette.setColor(QPalette::Highlight, QColor(0, 255, 255));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    return palette;
}

struct TPaletteCase {
    const char* Name;
    const char* Style;
    QPalette (*Palette)(); // nullptr: the style's own
};

// What the pixels of an area show: its commonest colour as the background, and how far
// the pixel that differs most from it stands out: the ink of the text at its fullest.
struct TSeen {
    QColor Background;
    double TextContrast = 1;
};

TSeen Seen(const QImage& image, const QRect& area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    TSeen seen;
    int most = 0;
    for (const auto& [rgb, count] : counts) {
        if (count > most) {
            most = count;
            seen.Background = QColor(rgb);
        }
    }
    for (const auto& [rgb, count] : counts) {
        seen.TextContrast =
            std::max(seen.TextContrast, ContrastRatio(QColor(rgb), seen.Background));
    }
    return seen;
}

// Rendered at one pixel per logical pixel, so that areas can be given in widget pixels.
QImage Rendering(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_RGB32);
    widget->render(&image);
    return image;
}

// The area inside a memo's border and margin that its first line takes.
QRect FirstLine(const QPlainTextEdit* memo)
{
    return QRect(TMemo::TextInset, TMemo::TextInset, memo->width() - 2 * TMemo::TextInset,
                 memo->fontMetrics().height());
}

// Where a control draws its one line of text, centred, from its font's measure.
QRect CentredText(const QWidget* control, const QString& text)
{
    const QSize size(control->fontMetrics().horizontalAdvance(text),
                     control->fontMetrics().height());
    return QRect(
        QPoint((control->width() - size.width()) / 2, (control->height() - size.height()) / 2),
        size);
}

// One line of text in a control, and where it lies.
struct TText {
    const char* Name;
    QWidget* Control;
    QRect Area;
};

TStatusPanel* PanelOf(const TStatusBar* bar)
{
    return bar->findChild<TStatusPanel*>();
}

// Qt's own controls with the window's texts, fonts and sizes, in a plain window: what the
// style itself makes of each text, for the window's controls to be held to.
class TPlainWindow {
public:
    explicit TPlainWindow(const TForm1& form)
    {
        window.resize(form.size());
        for (const TMemo* memo : {form.Memo1, form.Memo2, form.Memo3}) {
            auto* edit = new QPlainTextEdit(memo->toPlainText(), &window);
            edit->setGeometry(memo->geometry());
            edit->setFont(memo->font());
            edit->setFrameStyle(memo->frameStyle());
            edit->document()->setDocumentMargin(memo->document()->documentMargin());
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            memos.push_back(edit);
        }
        for (const TButton* button : {form.SearchBtn1, form.SearchBtn2}) {
            auto* plain = new QPushButton(button->text(), &window);
            plain->setGeometry(button->geometry());
            plain->setFont(button->font());
            buttons.push_back(plain);
        }
        for (const TStatusBar* bar : {form.StatusBar1, form.StatusBar2}) {
            auto* plain = new QStatusBar(&window);
            plain->setGeometry(QRect(bar->mapTo(&form, QPoint(0, 0)), bar->size()));
            auto* label = new QLabel(PanelOf(bar)->text());
            label->setAlignment(Qt::AlignHCenter);
            plain->addWidget(label, 1);
            panels.push_back(label);
        }
        window.show();
    }

    // In the order of the window's own.
    std::vector<TText> Texts() const
    {
        return {
            {"Memo2", memos[1], FirstLine(memos[1])},
            {"Memo3", memos[2], FirstLine(memos[2])},
            {"SearchBtn1", buttons[0], CentredText(buttons[0], buttons[0]->text())},
            {"SearchBtn2", buttons[1], CentredText(buttons[1], buttons[1]->text())},
            {"StatusBar1", panels[0], panels[0]->contentsRect()},
            {"StatusBar2", panels[1], panels[1]->contentsRect()},
        };
    }

    QWidget window;
    std::vector<QPlainTextEdit*> memos;
    std::vector<QPushButton*> buttons;
    std::vector<QLabel*> panels;
};

// A pixel more or less of a glyph's stem where the two windows lay their text out.
constexpr double MeasuringTolerance = 0.97;

class UnderPalette : public testing::TestWithParam<TPaletteCase> {
protected:
    void SetUp() override
    {
        if (!QStyleFactory::keys().contains(QLatin1String(GetParam().Style), Qt::CaseInsensitive)) {
            GTEST_SKIP() << "the style " << GetParam().Style << " is not installed";
        }
        styleName = QApplication::style()->name();
        originalPalette = QApplication::palette();
        QApplication::setStyle(GetParam().Style);
        if (GetParam().Palette != nullptr) {
            QApplication::setPalette(GetParam().Palette());
        }
        form = std::make_unique<TForm1>();
        form->Show();
        ASSERT_TRUE(Activated(form.get()));
        // No blinking cursor in the text that is read.
        form->setFocus();
    }

    // Styles draw an inactive window's text fainter; each window is read while active.
    static bool Activated(QWidget* window)
    {
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }

    void TearDown() override
    {
        if (form == nullptr) {
            return;
        }
        plain.reset();
        form.reset();
        QApplication::setStyle(styleName);
        QApplication::setPalette(originalPalette);
    }

    QString styleName;
    QPalette originalPalette;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TPlainWindow> plain;
};

// The window's texts besides the puzzle, each where its control draws it.
std::vector<TText> OtherTexts(const TForm1& form)
{
    return {
        {"Memo2", form.Memo2, FirstLine(form.Memo2)},
        {"Memo3", form.Memo3, FirstLine(form.Memo3)},
        {"SearchBtn1", form.SearchBtn1, CentredText(form.SearchBtn1, form.SearchBtn1->text())},
        {"SearchBtn2", form.SearchBtn2, CentredText(form.SearchBtn2, form.SearchBtn2->text())},
        {"StatusBar1", PanelOf(form.StatusBar1), PanelOf(form.StatusBar1)->contentsRect()},
        {"StatusBar2", PanelOf(form.StatusBar2), PanelOf(form.StatusBar2)->contentsRect()},
    };
}

TEST_P(UnderPalette, EveryControlsTextReadsOnItsBackgroundAsWellAsTheStyleDrawsIt)
{
    EXPECT_EQ(QApplication::style()->name().toLower(), QString(GetParam().Style).toLower());
    const TSeen puzzle = Seen(Rendering(form->Memo1), FirstLine(form->Memo1));
    EXPECT_EQ(puzzle.Background, QColor(Qt::yellow));
    EXPECT_GE(puzzle.TextContrast, MinimumTextContrast);
    const std::vector<TText> texts = OtherTexts(*form);
    std::vector<TSeen> seen;
    for (const TText& text : texts) {
        seen.push_back(Seen(Rendering(text.Control), text.Area));
        EXPECT_GE(seen.back().TextContrast, MinimumTextContrast)
            << text.Name << " on " << seen.back().Background.name().toStdString();
    }

    plain = std::make_unique<TPlainWindow>(*form);
    ASSERT_TRUE(Activated(&plain->window));
    const std::vector<TText> plainTexts = plain->Texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].Name);
        const TSeen asTheStyleDrawsIt = Seen(Rendering(plainTexts[i].Control), plainTexts[i].Area);
        EXPECT_GE(seen[i].TextContrast, MeasuringTolerance * asTheStyleDrawsIt.TextContrast)
            << "on " << seen[i].Background.name().toStdString() << ", a plain one on "
            << asTheStyleDrawsIt.Background.name().toStdString();
        // Only the puzzle's colours are the window's own.
        EXPECT_EQ(texts[i].Control->palette().resolveMask(),
                  plainTexts[i].Control->palette().resolveMask());
    }
    // The plain window took the focus: the puzzle reads in an inactive window too.
    ASSERT_FALSE(form->isActiveWindow());
    EXPECT_GE(Seen(Rendering(form->Memo1), FirstLine(form->Memo1)).TextContrast,
              MinimumTextContrast);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnderPalette,
    testing::Values(TPaletteCase{"Light", "Fusion", nullptr},
                    TPaletteCase{"LightWindows", "Windows", nullptr},
                    TPaletteCase{"DarkWindows", "Windows", DarkPalette},
                    TPaletteCase{"DarkFusion", "Fusion", DarkPalette},
                    TPaletteCase{"HighContrast", "Fusion", HighContrastPalette},
                    // The styles of Debian's adwaita-qt6, GNOME's look for Qt programs.
                    TPaletteCase{"Adwaita", "Adwaita", nullptr},
                    TPaletteCase{"AdwaitaDark", "Adwaita-Dark", nullptr},
                    TPaletteCase{"AdwaitaHighContrast", "Adwaita-HighContrast", nullptr},
                    TPaletteCase{"AdwaitaHighContrastInverse", "Adwaita-HighContrastInverse",
                                 nullptr},
                    TPaletteCase{"HighContrastStyle", "HighContrast", nullptr},
                    TPaletteCase{"HighContrastInverseStyle", "HighContrastInverse", nullptr}),
    TRowName());

TEST(PuzzleMemo, KeepsTheDefaultPalettesTextColour)
{
    const TForm1 form;
    EXPECT_EQ(form.Memo1->palette().color(QPalette::Text),
              QApplication::palette().color(QPalette::Text));
    QPalette baseOnly;
    baseOnly.setColor(QPalette::Base, Qt::yellow);
    EXPECT_EQ(form.Memo1->palette().resolveMask(), baseOnly.resolveMask());
}

TEST(PuzzleMemo, FollowsAPaletteChangedWhileItIsOpen)
{
    const QPalette original = QApplication::palette();
    const TForm1 form;
    QApplication::setPalette(DarkPalette());
    const double dark = ContrastRatio(form.Memo1->palette().color(QPalette::Text), Qt::yellow);
    QApplication::setPalette(original);
    EXPECT_GE(dark, MinimumTextContrast);
    EXPECT_EQ(form.Memo1->palette().color(QPalette::Text), original.color(QPalette::Text));
}

TEST(ContrastRatio, FollowsTheWcagFormula)
{
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::yellow, Qt::yellow), 1.0, 1e-9);
    // Worked by hand: yellow's luminance is 0.2126 + 0.7152 = 0.9278.
    EXPECT_NEAR(ContrastRatio(Qt::yellow, Qt::black), 0.9778 / 0.05, 1e-3);
    EXPECT_NEAR(ContrastRatio(Qt::yellow, Qt::white), 1.05 / 0.9778, 1e-3);
    // Black at 18/255 over yellow shows as #EDED00: 0.9294 in sRGB, 0.8468 linear, so a
    // luminance of 0.9278 * 0.8468 = 0.7857.
    EXPECT_NEAR(ContrastRatio(QColor(0, 0, 0, 18), Qt::yellow), 0.9778 / 0.8357, 1e-2);
}

// As Adwaita's dark palette: light text on dark surfaces, and a shadow of black at 7%.
TEST(ReadableTextColor, TakesATranslucentShadowForTheTintItDraws)
{
    QPalette palette;
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::Base,
          QPalette::Window, QPalette::Button, QPalette::HighlightedText}) {
        palette.setColor(role, QColor(238, 238, 236));
    }
    palette.setColor(QPalette::Dark, QColor(30, 30, 30));
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0, 18));
    EXPECT_EQ(ReadableTextColor(Qt::yellow, palette, QPalette::Active), QColor(30, 30, 30));
}

} // namespace
