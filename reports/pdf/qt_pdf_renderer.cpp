/*
 * Draws pages through a QPdfWriter that writes into a QSaveFile, so the target file changes only
 * when commit succeeds. The font is fitted to the A4 paint area. Its pixel size starts at 80% of a
 * line's height, which is the area height divided by kPdfLinesPerPage. It shrinks in proportion
 * when 80 'M' characters would be wider than the area. Each page after the first begins with
 * newPage.
 */
#include "reports/pdf/qt_pdf_renderer.h"

#include <algorithm>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace reports::pdf {

namespace {

constexpr int kColumns = 80;  // a printer's line

}  // namespace

std::string QtPdfRenderer::render(const std::string& path, const std::vector<Page>& pages) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString().toStdString();
    {
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("Printout"));
        writer.setCreator(QStringLiteral("TKV-3/80"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(20, 12, 12, 12), QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer))
            return "the PDF writer could not start";
        // The printable rectangle inside those margins, in device pixels at the writer's
        // resolution.
        const QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
        const double lineHeight = static_cast<double>(area.height()) / kPdfLinesPerPage;
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
        font.setPixelSize(std::max(1, static_cast<int>(lineHeight * 0.8)));
        // narrower where 80 characters would not fit across
        const double width = QFontMetricsF(font, &writer).horizontalAdvance(QString(kColumns, 'M'));
        if (width > area.width()) {
            // Example: if 80 columns measure 1.25 times the area width, the pixel size becomes 0.8
            // of what it was. Line spacing is unchanged.
            font.setPixelSize(
                std::max(1, static_cast<int>(font.pixelSize() * area.width() / width)));
        }
        painter.setFont(font);
        const double ascent = QFontMetricsF(font, &writer).ascent();
        for (size_t p = 0; p < pages.size(); ++p) {
            if (p > 0)
                writer.newPage();
            for (size_t i = 0; i < pages[p].size(); ++i) {
                // Each baseline sits one ascent below its line's top, so the first line starts at
                // the top of the area.
                painter.drawText(QPointF(0, lineHeight * static_cast<double>(i) + ascent),
                                 QString::fromStdString(pages[p][i]));
            }
        }
        painter.end();
    }
    // The file is replaced only here; on failure the old file stays as it was.
    if (!file.commit())
        return file.errorString().toStdString();
    return {};
}

}  // namespace reports::pdf
