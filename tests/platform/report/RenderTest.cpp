/*
 * Renders pages of the prepared form to images and checks them against stored pictures, sampled
 * pixels and the resolution recorded in the image. Font mapping is checked apart from any page.
 */
#include "FormFixture.h"
#include "ImageCompare.h"

#include "platform/report/FontMap.h"
#include "platform/report/PageRenderer.h"

#include <QFontInfo>

#include <gtest/gtest.h>

using namespace melta::report;

namespace {

using fixture::preparedForm;

TEST(Render, TheFormsPagesMatchTheKeptPictures) {
    const PreparedReport r = preparedForm();
    ASSERT_EQ(r.pageCount(), 3);
    for (int i = 0; i < r.pageCount(); ++i) {
        const QImage image = PageRenderer::toImage(r.pages[i]);
        // At the default resolution one page unit is one pixel.
        EXPECT_EQ(image.size(), r.pages[i].size.toSize());
        // Less than half a percent may differ, so small drawing differences pass. The stored
        // pictures are numbered from 1.
        EXPECT_LT(fixture::differingShare(image, QStringLiteral("form_page%1.png").arg(i + 1)),
                  0.005)
            << "page " << i + 1;
    }
}

TEST(Render, PrintingCanDropFillsAndColours) {
    const PreparedReport r = preparedForm();
    const PreparedPage& page = r.pages[0];
    const ReportObject* amount = r.object(r.find(QStringLiteral("Amount")));
    // Page units serve directly as pixel positions here, since the images are drawn at 96 dpi.
    const QPoint inside = amount->rect.topLeft().toPoint() + QPoint(3, 3);
    EXPECT_EQ(PageRenderer::toImage(page).pixelColor(inside), QColor(255, 255, 0));
    RenderOptions print;
    print.dropFills = true;
    EXPECT_EQ(PageRenderer::toImage(page, 96, print).pixelColor(inside), QColor(Qt::white));
    // With colours dropped, nothing on the page is left in colour.
    RenderOptions mono;
    mono.dropColors = true;
    mono.dropFills = true;
    const QImage grey = PageRenderer::toImage(page, 96, mono);
    // Samples every second pixel both ways. Near-equal channels count as grey: (255, 255, 0) fails
    // because green and blue differ by 255.
    for (int y = 0; y < grey.height(); y += 2) {
        for (int x = 0; x < grey.width(); x += 2) {
            const QColor c = grey.pixelColor(x, y);
            ASSERT_TRUE(qAbs(c.red() - c.green()) < 40 && qAbs(c.green() - c.blue()) < 40)
                << x << "," << y;
        }
    }
}

TEST(Render, WindowsFamiliesMapToMetricCompatibleFonts) {
    const ReportFont times{QStringLiteral("Times New Roman"), 10, 0, 0};
    const ReportFont arial{QStringLiteral("Arial"), 10, 0, 0};
    // QFontInfo reports the font really used, not the one asked for, so the Liberation fonts must
    // be installed where this runs.
    EXPECT_EQ(QFontInfo(toQFont(times)).family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(QFontInfo(toQFont(arial)).family(), QStringLiteral("Liberation Sans"));
}

TEST(Render, HigherResolutionKeepsThePageOnPaper) {
    const PreparedReport r = preparedForm();
    const QImage image = PageRenderer::toImage(r.pages[0], 192);
    // 1120 pixels at 192 dpi cover the same paper as 560 at 96. The image must also carry its
    // resolution, about 7559 dots per metre.
    EXPECT_EQ(image.width(), 1120);
    EXPECT_NEAR(image.dotsPerMeterX(), 192 / 0.0254, 1);
}

}  // namespace
