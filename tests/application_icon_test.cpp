#include "application_icon.h"
#include "table_row.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <set>

namespace {

struct TIconCase {
    const char* Name;
    int Size;
    // The program's own picture has at most 16 colours; a drawing rendered with smooth
    // edges has many more, and an enlarged or shrunk copy of the picture would not.
    bool SixteenColours;
};

int ColourCount(const QImage& image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

// The picture the build decodes for that size, as Qt's own decoder reads it.
QImage PictureAsQtReadsIt(int size)
{
    if (size == 32) {
        return QImage(QStringLiteral(HALVENOR_OWN_ICON));
    }
    const QString side = QString::number(size);
    return QImage(QStringLiteral(HALVENOR_RENDERED_ICONS "/") + side + QLatin1Char('x') + side +
                  QStringLiteral("/apps/org.example.halvenor.png"));
}

class ApplicationIconSize : public testing::TestWithParam<TIconCase> {};

TEST_P(ApplicationIconSize, IsItsOwnPictureAtThatSize)
{
    const int size = GetParam().Size;
    const QIcon icon = ApplicationIcon();
    ASSERT_TRUE(icon.availableSizes().contains(QSize(size, size)));
    const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
    ASSERT_EQ(image.size(), QSize(size, size));
    if (GetParam().SixteenColours) {
        EXPECT_LE(ColourCount(image), 16);
    } else {
        EXPECT_GT(ColourCount(image), 16);
    }
}

// The pixels the build stores are the picture's, in every channel, on either byte order.
TEST_P(ApplicationIconSize, ShowsThePicturesPixels)
{
    const int size = GetParam().Size;
    const QImage picture = PictureAsQtReadsIt(size);
    ASSERT_FALSE(picture.isNull());
    const QImage expected =
        QPixmap::fromImage(picture).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage shown = ApplicationIcon()
                             .pixmap(QSize(size, size), 1.0)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ApplicationIconSize,
    testing::Values(TIconCase{"Rendered16", 16, false}, TIconCase{"Rendered22", 22, false},
                    TIconCase{"Rendered24", 24, false},
                    TIconCase{"SixteenColourPicture32", 32, true},
                    TIconCase{"Rendered48", 48, false}, TIconCase{"Rendered64", 64, false},
                    TIconCase{"Rendered128", 128, false}, TIconCase{"Rendered256", 256, false}),
    TRowName());

} // namespace
