#pragma once

#include <string>
#include <vector>

#include "reports/output.h"

namespace reports::pdf {

// Draws the pages of a PDF destination with Qt's PDF writer: A4, a monospace font sized so that
// a page holds kPdfLinesPerPage lines of 80 characters. The file is replaced as a whole.
class QtPdfRenderer final : public PdfRenderer {
  public:
    std::string render(const std::string& path, const std::vector<Page>& pages) override;
};

}  // namespace reports::pdf
