#include "form.h"

#include "accessible_interfaces.h"
#include "screen_centring.h"
#include "window_accessibility.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {
constexpr int DesignedPixelSize = 11;
constexpr qreal DesignedDpi = 96.0;

// How far a font is condensed before its size is stepped down instead: narrower than
// this, letters lose their shapes sooner than a pixel less of size costs.
constexpr int NarrowestStretch = QFont::Condensed;
constexpr int StretchStep = 5;
constexpr int SmallestPixelSize = 6;

int TextHeightOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    return metrics.ascent() + metrics.descent();
}

} // namespace

TForm::TForm(const QFont& font)
    : formFont(font)
    , textHeight(TextHeightOf(font))
{
    // Qt reads a plain top-level widget as a "filler".
    TAccessibleInterfaces::RegisterRole(staticMetaObject, QAccessible::Window);
}

QFont TForm::DesignFont()
{
    QFont font;
    // Carlito has the original's text height at 11 pixels and about its width; the narrow
    // cuts of the usual Linux fonts come nearest after it. Whatever is found instead is
    // condensed to fit by FitFont.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Carlito"),
                      QStringLiteral("Liberation Sans Narrow"),
                      QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    // The original face is a bitmap font without kerning, and the lines were written to
    // its spacing; without kerning, shaping the memos' text also costs 40% less.
    font.setKerning(false);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen != nullptr ? screen->logicalDotsPerInchY() : DesignedDpi;
    font.setPixelSize(std::max(1, qRound(DesignedPixelSize * dpi / DesignedDpi)));
    return font;
}

void TForm::FitFont(const std::function<bool(const QFont&)>& fits)
{
    // The font as made is tried first, so a font that fits costs one measurement.
    if (fits(formFont)) {
        return;
    }
    QFont candidate = formFont;
    const int pixelSize =
        formFont.pixelSize() > 0 ? formFont.pixelSize() : QFontInfo(formFont).pixelSize();
    for (int size = pixelSize; size >= std::min(pixelSize, SmallestPixelSize); --size) {
        candidate.setPixelSize(size);
        for (int stretch = QFont::Unstretched; stretch >= NarrowestStretch;
             stretch -= StretchStep) {
            candidate.setStretch(stretch);
            if (fits(candidate)) {
                formFont = candidate;
                return;
            }
        }
    }
    formFont = candidate;
}

int TForm::Scaled(int designed) const
{
    // Rounded to the nearest pixel, halves away from zero, as a multiply-then-divide.
    const int height = TextHeight();
    const long long product = static_cast<long long>(designed) * height;
    return static_cast<int>((product + (product >= 0 ? 1 : -1) * DesignedTextHeight / 2) /
                            DesignedTextHeight);
}

void TForm::ScaleToFont()
{
    if (TextHeight() == DesignedTextHeight) {
        return;
    }
    const auto scaledRect = [this](const QRect& r) {
        return QRect(Scaled(r.left()), Scaled(r.top()), Scaled(r.width()), Scaled(r.height()));
    };
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->setGeometry(scaledRect(child->geometry()));
    }
    LayOutBottomControls();
}

void TForm::SetClientSize(int width, int height)
{
    resize(Scaled(width), Scaled(height));
    create();
    TWindowAccessibility::TellActivationOnce(this);
    centring = new TScreenCentring(this);
}

void TForm::AlignToBottom(std::vector<QWidget*> controls, int height)
{
    bottomControls = std::move(controls);
    for (QWidget* control : bottomControls) {
        control->resize(control->width(), height);
    }
    LayOutBottomControls();
}

void TForm::LayOutBottomControls()
{
    int bottom = height();
    for (auto control = bottomControls.rbegin(); control != bottomControls.rend(); ++control) {
        bottom -= (*control)->height();
        (*control)->setGeometry(0, bottom, width(), (*control)->height());
    }
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOutBottomControls();
}

void TForm::Show()
{
    centring->ShowCentred([this] { show(); });
}
