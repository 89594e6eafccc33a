#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "reports/spooler.h"

namespace reports::cups {

// Where a printer setting points: a queue of the print server the system names (its client
// settings or CUPS_SERVER), or, written "//host/queue", "//host:port/queue" or "\\host\queue",
// a queue on that print server.
struct QueueAddress {
    std::string host;  // empty: the system's print server
    int port = 0;      // 0: the usual port
    std::string queue;
};
QueueAddress ParseQueueAddress(const std::string& printer);

// Raw documents through CUPS: the queue is asked for first (an unknown queue or an unreachable
// server is NotFound), then one job with one document of the raw format, so the bytes reach the
// printer as they are. Every connection and record is released on every path.
class CupsSpooler final : public Spooler {
  public:
    // `connectMs`: how long the print server may take to answer a connection.
    explicit CupsSpooler(int connectMs = 5000) : connectMs_(connectMs) {}
    SpoolResult printRaw(const std::string& printer, const std::string& documentName,
                         std::string_view bytes) override;

  private:
    int connectMs_;
};

}  // namespace reports::cups
