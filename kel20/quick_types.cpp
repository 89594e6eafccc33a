/*
 * Reads and writes the quick types file as raw 36-byte records. QuickType reaches a record's
 * fields through the layout table, which a compile-time check keeps contiguous, so each accessor
 * is one offset lookup. RecordOf and WithRecord cut a record out of, or splice one into, a
 * whole-file image. A load reads the file once and splits it into records; a save rereads the
 * file, replaces one record and writes the whole image atomically.
 */
#include "kel20/quick_types.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/text_file.h"

namespace kel20 {

namespace {

// The table lists every field once, in enum order, back to back over the whole record.
constexpr bool LayoutIsContiguous() {
    // Walks the table summing sizes. Two letters, fourteen numbers and two texts give 2 + 28 + 6 =
    // 36, so the total matches only if no field is missing, doubled or out of place.
    size_t offset = 0;
    for (size_t i = 0; i < kQuickRecordLayout.size(); ++i) {
        const QuickFieldLayout& f = kQuickRecordLayout[i];
        if (static_cast<size_t>(f.field) != i || f.offset != offset)
            return false;
        const size_t expected = f.kind == QuickFieldKind::Letter ? 1
                                : f.kind == QuickFieldKind::Text ? 3
                                                                 : 2;
        if (f.size != expected)
            return false;
        offset += f.size;
    }
    return offset == kQuickRecordSize;
}
// Fails the build if the table is edited out of order, with a gap, or to a total other than 36.
static_assert(LayoutIsContiguous());

bool IsNumber(QuickField f) {
    const QuickFieldKind k = LayoutOf(f).kind;
    return k == QuickFieldKind::Number || k == QuickFieldKind::CheckBox;
}

// Out-of-range numbers are clamped: 3 gives 72, 0 gives 0, and 9 gives 108 (record 4).
size_t RecordOffset(int number) {
    return kQuickRecordSize * static_cast<size_t>(std::clamp(number, 1, kQuickTypeCount) - 1);
}

// Creates an empty file unless one exists already (another program may create it meanwhile).
std::string CreateEmpty(const std::string& path) {
    // O_EXCL makes creation fail with EEXIST if the file appeared since the read. That case counts
    // as success and returns an empty string.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == EEXIST ? std::string() : std::string(std::strerror(errno));
    ::close(fd);
    return {};
}

}  // namespace

QuickType QuickType::FromBytes(std::string_view bytes) {
    QuickType t;
    // Copies at most 36 bytes; the rest of t stays zero.
    std::copy_n(bytes.begin(), std::min(bytes.size(), kQuickRecordSize), t.bytes_.begin());
    return t;
}

char QuickType::letter(QuickField f) const {
    return bytes_[LayoutOf(f).offset];
}

void QuickType::setLetter(QuickField f, char c) {
    bytes_[LayoutOf(f).offset] = c;
}

int16_t QuickType::number(QuickField f) const {
    // Letter and Text fields read as 0 here rather than as two raw bytes.
    if (!IsNumber(f))
        return 0;
    const size_t at = LayoutOf(f).offset;
    const auto lo = static_cast<uint8_t>(bytes_[at]);
    const auto hi = static_cast<uint8_t>(bytes_[at + 1]);
    // The low byte comes first: bytes 0x34 0x12 give 0x1234, and 0xFF 0xFF give -1.
    return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

void QuickType::setNumber(QuickField f, int16_t n) {
    // Writes to Letter and Text fields are ignored.
    if (!IsNumber(f))
        return;
    const size_t at = LayoutOf(f).offset;
    const auto u = static_cast<uint16_t>(n);
    bytes_[at] = static_cast<char>(u & 0xFF);
    bytes_[at + 1] = static_cast<char>(u >> 8);
}

std::string QuickType::text(QuickField f) const {
    const QuickFieldLayout& l = LayoutOf(f);
    const std::string_view field(bytes_.data() + l.offset, l.size);
    // An all-NUL field gives "". A stored "5  " keeps its two blanks.
    return std::string(field.substr(0, field.find('\0')));
}

void QuickType::setText(QuickField f, std::string_view t) {
    const QuickFieldLayout& l = LayoutOf(f);
    if (l.kind != QuickFieldKind::Text)
        return;
    // "12" becomes "12 " and "1234" becomes "123".
    for (size_t i = 0; i < l.size; ++i)
        bytes_[l.offset + i] = i < t.size() ? t[i] : ' ';
}

void QuickType::clearText(QuickField f) {
    const QuickFieldLayout& l = LayoutOf(f);
    if (l.kind != QuickFieldKind::Text)
        return;
    std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(l.offset), l.size, '\0');
}

QuickType RecordOf(std::string_view file, int number) {
    const size_t at = RecordOffset(number);
    // A record past the file's end reads as empty. A partial record at the end is completed with
    // zeros by FromBytes.
    if (at >= file.size())
        return {};
    return QuickType::FromBytes(file.substr(at, kQuickRecordSize));
}

std::string WithRecord(std::string file, int number, const QuickType& record) {
    const size_t at = RecordOffset(number);
    // For example, saving record 3 into a 36-byte file grows it to 108 bytes, with record 2 all
    // NUL.
    if (file.size() < at + kQuickRecordSize)
        file.resize(at + kQuickRecordSize, '\0');
    std::copy(record.bytes().begin(), record.bytes().end(),
              file.begin() + static_cast<std::ptrdiff_t>(at));
    return file;
}

QuickTypesLoad LoadQuickTypes(const std::string& dir) {
    QuickTypesLoad load;
    const std::string path = core::PathIn(dir, kQuickTypesFileName);
    const core::FileRead file = core::ReadWholeFile(path);
    // A missing file is created empty. The load then returns four empty records, with an error
    // only if creation failed.
    if (file.status == core::ReadStatus::Missing) {
        load.error = CreateEmpty(path);
        return load;
    }
    if (file.status != core::ReadStatus::Read) {
        load.error = file.error;
        return load;
    }
    for (int n = 1; n <= kQuickTypeCount; ++n)
        load.types[static_cast<size_t>(n - 1)] = RecordOf(file.bytes, n);
    return load;
}

std::string SaveQuickType(int number, const QuickType& record, const std::string& dir) {
    const std::string path = core::PathIn(dir, kQuickTypesFileName);
    const core::FileRead file = core::ReadWholeFile(path);
    // Any read result other than Read or Missing stops the save before anything is written.
    if (file.status != core::ReadStatus::Read && file.status != core::ReadStatus::Missing)
        return file.error;
    // The image starts from the bytes read, so the other records and any bytes past 144 are kept.
    return core::WriteFileAtomic(path, WithRecord(file.bytes, number, record), 0644);
}

}  // namespace kel20
