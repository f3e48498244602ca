/*
 * Derives the row and column factors from the screen's vertical dpi and the average character
 * width of a 10-point font, keeping 96 dpi and 7 pixels when there is no GUI application.
 */
#include "platform/report/FontMap.h"
#include "viewer/biff/BiffOptions.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

namespace melta::biff {

BiffFactors BiffFactors::FromScreen() {
    double dpi = 96;
    double charWidth = 7;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            dpi = screen->logicalDotsPerInchY();
        }
        QFont font(report::mappedFamily(QStringLiteral("Arial")));
        font.setPointSizeF(10);
        const double w = QFontMetricsF(font).averageCharWidth();
        if (w > 0) {
            charWidth = w;
        }
    }
    if (dpi <= 0) {
        dpi = 96;
    }
    // With 96 dpi and width 7: 1440 / 96 = 15 and 255 / 8.5 = 30.
    return BiffFactors{1440.0 / dpi, 255.0 / (charWidth + 1.5)};
}

}  // namespace melta::biff
