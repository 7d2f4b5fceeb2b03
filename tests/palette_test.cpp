// The window drawn under light, dark and high-contrast palettes, read back from its pixels.
#include "button.h"
#include "color_contrast.h"
#include "main_form.h"
#include "memo.h"
#include "status_bar.h"
#include "status_panel.h"
#include "table_row.h"

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>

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
QRect FirstLine(const TMemo* memo)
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

class UnderPalette : public testing::TestWithParam<TPaletteCase> {
protected:
    void SetUp() override
    {
        styleName = QApplication::style()->name();
        originalPalette = QApplication::palette();
        QApplication::setStyle(GetParam().Style);
        if (GetParam().Palette != nullptr) {
            QApplication::setPalette(GetParam().Palette());
        }
        form = std::make_unique<TForm1>();
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // No blinking cursor in the text that is read.
        form->setFocus();
    }

    void TearDown() override
    {
        form.reset();
        QApplication::setStyle(styleName);
        QApplication::setPalette(originalPalette);
    }

    QString styleName;
    QPalette originalPalette;
    std::unique_ptr<TForm1> form;
};

TEST_P(UnderPalette, EveryControlsTextReadsOnItsBackground)
{
    const struct {
        const char* Name;
        QWidget* Control;
        QRect TextArea;
    } controls[] = {
        {"Memo1", form->Memo1, FirstLine(form->Memo1)},
        {"Memo2", form->Memo2, FirstLine(form->Memo2)},
        {"Memo3", form->Memo3, FirstLine(form->Memo3)},
        {"SearchBtn1", form->SearchBtn1, CentredText(form->SearchBtn1, form->SearchBtn1->text())},
        {"SearchBtn2", form->SearchBtn2, CentredText(form->SearchBtn2, form->SearchBtn2->text())},
        {"StatusBar1", form->StatusBar1->findChild<TStatusPanel*>(),
         form->StatusBar1->findChild<TStatusPanel*>()->contentsRect()},
        {"StatusBar2", form->StatusBar2->findChild<TStatusPanel*>(),
         form->StatusBar2->findChild<TStatusPanel*>()->contentsRect()},
    };
    for (const auto& [name, control, area] : controls) {
        SCOPED_TRACE(name);
        const TSeen seen = Seen(Rendering(control), area);
        EXPECT_GE(seen.TextContrast, MinimumTextContrast)
            << "on " << seen.Background.name().toStdString();
    }
    EXPECT_EQ(Seen(Rendering(form->Memo1), FirstLine(form->Memo1)).Background, QColor(Qt::yellow));
}

INSTANTIATE_TEST_SUITE_P(Table, UnderPalette,
                         testing::Values(TPaletteCase{"Light", "Fusion", nullptr},
                                         TPaletteCase{"LightWindows", "Windows", nullptr},
                                         TPaletteCase{"DarkWindows", "Windows", DarkPalette},
                                         TPaletteCase{"DarkFusion", "Fusion", DarkPalette},
                                         TPaletteCase{"HighContrast", "Fusion",
                                                      HighContrastPalette}),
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
}

} // namespace
