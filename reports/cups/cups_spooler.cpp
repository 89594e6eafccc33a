/*
 * Sends raw bytes to a CUPS print queue. ParseQueueAddress splits a printer setting into server,
 * port and queue. printRaw then connects to that server, checks that the queue exists, creates one
 * job, starts one raw document, writes the bytes and finishes the document. Any failure after the
 * job is created cancels the job. The returned reason pairs the failed step with the CUPS
 * last-error text. The connection and the destination record live in unique_ptrs whose deleters
 * call httpClose and cupsFreeDests, so every return path releases them.
 */
#include "reports/cups/cups_spooler.h"

#include <cups/cups.h>

#include <memory>

namespace reports::cups {

namespace {

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};

// cupsLastErrorString reports only the most recent CUPS call, so this must run straight after the
// failing call and before any other CUPS call replaces that text.
SpoolResult Result(SpoolStatus status, std::string what) {
    return {status, std::move(what) + ": " + cupsLastErrorString()};
}

}  // namespace

// Example: "//print1:631/office" has its first '/' after the prefix at index 12, giving server
// "print1:631" and queue "office"; the digits after the colon then become port 631 and the server
// becomes "print1". A setting without "//" or "\\" is a bare queue on the default server.
QueueAddress ParseQueueAddress(const std::string& printer) {
    QueueAddress a;
    const bool unc = printer.starts_with("\\\\");
    if (!unc && !printer.starts_with("//")) {
        a.queue = printer;
        return a;
    }
    const char separator = unc ? '\\' : '/';
    // With no separator after the host, the whole rest is the server and the queue stays empty,
    // which printRaw answers with NotFound.
    const size_t slash = printer.find(separator, 2);
    std::string server =
        printer.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
    a.queue = slash == std::string::npos ? std::string() : printer.substr(slash + 1);
    // a port after the last colon, unless it closes an IPv6 address in brackets
    const size_t colon = server.rfind(':');
    // A port needs one to five digits after the last colon and no ']' after that colon. So
    // "[::1]:8631" gives port 8631, while the colons inside "[fe80::1]" are left alone.
    if (colon != std::string::npos && server.find(']', colon) == std::string::npos &&
        colon + 1 < server.size() &&
        server.find_first_not_of("0123456789", colon + 1) == std::string::npos &&
        server.size() - colon <= 6) {
        // At most five digits, so stoi cannot overflow an int.
        a.port = std::stoi(server.substr(colon + 1));
        server.erase(colon);
    }
    // Brackets are stripped only around a non-empty inner address; "[]" stays as written.
    if (server.size() > 2 && server.front() == '[' && server.back() == ']')
        server = server.substr(1, server.size() - 2);
    a.host = server;
    return a;
}

SpoolResult CupsSpooler::printRaw(const std::string& printer, const std::string& documentName,
                                  std::string_view bytes) {
    const QueueAddress address = ParseQueueAddress(printer);
    if (address.queue.empty())
        return {SpoolStatus::NotFound, "no queue named"};
    const std::string host = address.host.empty() ? cupsServer() : address.host;
    const int port = address.port != 0 ? address.port : ippPort();
    // AF_UNSPEC lets the server's name resolve to IPv4 or IPv6. The connection is blocking and
    // waits at most connectMs_ for the server to answer.
    std::unique_ptr<http_t, HttpClose> http(httpConnect2(host.c_str(), port, nullptr, AF_UNSPEC,
                                                         cupsEncryption(), 1, connectMs_, nullptr));
    if (!http)
        return Result(SpoolStatus::NotFound, "connecting to " + host);
    const char* queue = address.queue.c_str();
    // asked first: a job for an unknown queue fails with a misleading reason
    std::unique_ptr<cups_dest_t, DestFree> dest(cupsGetNamedDest(http.get(), queue, nullptr));
    if (!dest)
        return Result(SpoolStatus::NotFound, "asking for " + address.queue);
    // cupsCreateJob returns job id 0 on failure.
    const int job = cupsCreateJob(http.get(), queue, documentName.c_str(), 0, nullptr);
    if (job == 0)
        return Result(SpoolStatus::Failed, "creating the job");
    // CUPS_FORMAT_RAW bypasses the server's filters. The final 1 marks this as the job's last and
    // only document.
    if (cupsStartDocument(http.get(), queue, job, documentName.c_str(), CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        // the reason is the failed step's, taken before the cancel sets its own
        SpoolResult failed = Result(SpoolStatus::Failed, "starting the document");
        cupsCancelJob2(http.get(), queue, job, 0);
        return failed;
    }
    if (cupsWriteRequestData(http.get(), bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
        // the request is broken off: finished, then the job cancelled, so that no part of the
        // printout comes out later
        cupsFinishDocument(http.get(), queue);
        SpoolResult failed = Result(SpoolStatus::Failed, "writing the document");
        cupsCancelJob2(http.get(), queue, job, 0);
        return failed;
    }
    if (cupsFinishDocument(http.get(), queue) != IPP_STATUS_OK) {
        SpoolResult failed = Result(SpoolStatus::Failed, "finishing the document");
        cupsCancelJob2(http.get(), queue, job, 0);
        return failed;
    }
    // On success the reason names the job id the server assigned.
    return {SpoolStatus::Printed, "job " + std::to_string(job)};
}

}  // namespace reports::cups
