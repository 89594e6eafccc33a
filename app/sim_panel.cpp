/*
 * Drives a shared simulated reader from a dialog window. Each button inserts a dosimeter, removes
 * or reinserts one, or arms or clears faults and then refreshes the read-outs at once. Faults are
 * armed for the count typed in txtCount, over the lines chosen by chkPolls. Once the window is
 * loaded, the timer also refreshes it every kRefreshMs, which catches changes the reader makes by
 * itself. DescribeSlot and DescribeFaults build the caption texts.
 */
#include "app/sim_panel.h"

#include <charconv>
#include <utility>

namespace app {

namespace {
// Matches txtCount's three-character limit.
constexpr int kMaxCount = 999;
constexpr std::size_t kSplitChunk = 4;     // characters per piece of a split reply
constexpr double kSplitGapSeconds = 0.1;   // silence between the pieces
constexpr const char* kExtraBytes = "\n";  // what follows the carriage return
}  // namespace

std::string DescribeSlot(sim::Reader& reader) {
    const std::optional<sim::Dosimeter> d = reader.dosimeter();
    if (!d)
        return "empty";
    return std::string(sim::FamilyName(d->family)) + ", serial " + std::to_string(d->serial);
}

std::string DescribeFaults(const sim::Faults& f) {
    std::string text;
    // Faults with a count of zero or less are left out. The order comes from the calls below, not
    // from the order of arming: silence 2 and split 1 give "silence 2, split 1".
    auto add = [&](const char* name, const sim::FaultCount& c) {
        if (c.count <= 0)
            return;
        if (!text.empty())
            text += ", ";
        text += std::string(name) + " " + std::to_string(c.count);
    };
    add("silence", f.silence);
    add("\"%\" reply", f.errorReply);
    add("bad checksum", f.badChecksum);
    add("split", f.split);
    add("extra bytes", f.extra);
    add("remove after", f.removeAfter);
    add("remove during reply", f.removeInReply);
    return text.empty() ? "none" : text;
}

SimPanel::SimPanel(core::Host& host, std::shared_ptr<sim::Reader> reader)
    : core::Window(host, "frmSimulator", "TKV-3 Reader Simulator", core::WindowKind::Dialog),
      reader_(std::move(reader)) {
    setApart(true);  // the reader stays at hand while the program waits in a dialog
    txtCount.setMaxLength(3);
    txtCount.setText("1");
    // Digits and key code 8 pass through; any other key is replaced by 0.
    txtCount.onKeyPress = [](int& key) {
        if (key != 8 && (key < '0' || key > '9'))
            key = 0;
    };
    cmdInsert0.onClick = [this] { insert(sim::Dosimeter::Make(sim::Family::Kel20)); };
    cmdInsert1.onClick = [this] { insert(sim::Dosimeter::Make(sim::Family::Kel2030)); };
    cmdInsert2.onClick = [this] { insert(sim::Dosimeter::Make(sim::Family::Kel2232)); };
    cmdInsert3.onClick = [this] { insert(sim::Dosimeter::Make(sim::Family::WrongType)); };
    cmdInsert4.onClick = [this] { insert(sim::Dosimeter::MakeKel20CustomAlarms(false)); };
    cmdInsert5.onClick = [this] { insert(sim::Dosimeter::MakeKel20CustomAlarms(true)); };
    cmdRemove.onClick = [this] {
        reader_->remove();
        refresh();
    };
    cmdReinsert.onClick = [this] {
        reader_->reinsert();
        refresh();
    };
    cmdSilence.onClick = [this] {
        reader_->silence(count(), lines());
        refresh();
    };
    cmdErrorReply.onClick = [this] {
        reader_->errorReplies(count(), lines());
        refresh();
    };
    cmdBadChecksum.onClick = [this] {
        reader_->badChecksums(count(), lines());
        refresh();
    };
    cmdSplit.onClick = [this] {
        reader_->splitReplies(count(), kSplitChunk, kSplitGapSeconds, lines());
        refresh();
    };
    cmdExtra.onClick = [this] {
        reader_->extraBytes(count(), kExtraBytes, lines());
        refresh();
    };
    cmdRemoveAfter.onClick = [this] {
        reader_->removeAfter(count(), lines());
        refresh();
    };
    cmdRemoveInReply.onClick = [this] {
        reader_->removeDuringReply(count(), lines());
        refresh();
    };
    cmdClearFaults.onClick = [this] {
        reader_->clearFaults();
        refresh();
    };
    // Reaches the dosimeter already in the slot; insert applies the same setting to each new one.
    chkKeepAlarms.onClick = [this] {
        reader_->update([this](sim::Dosimeter& d) { applyKeptAlarms(d); });
    };
    tmrRefresh.onTick = [this] { refresh(); };
}

void SimPanel::applyKeptAlarms(sim::Dosimeter& d) const {
    // the KEL-20 writes its alarm codes with "_P", the KEL-20/30 its levels with "_L"
    d.ignoredWrites = chkKeepAlarms.checked() ? (d.kel20Protocol() ? "P" : "L") : "";
}

// The timer starts only here. The immediate refresh fills the captions, which would otherwise stay
// blank until the first tick.
void SimPanel::onLoad() {
    tmrRefresh.setEnabled(true);
    refresh();
}

// The whole text must be a number: "", "0", "-3" and "12a" all give 1, "12" gives 12, and anything
// above 999 is capped at 999.
int SimPanel::count() const {
    const std::string& t = txtCount.text();
    int n = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (ec != std::errc() || end != t.data() + t.size() || n < 1)
        return 1;
    return n > kMaxCount ? kMaxCount : n;
}

// The setting of the keep-alarms box is applied before the dosimeter goes into the reader.
void SimPanel::insert(sim::Dosimeter d) {
    applyKeptAlarms(d);
    reader_->insert(std::move(d));
    refresh();
}

void SimPanel::refresh() {
    lblSlot.setCaption("Reader slot: " + DescribeSlot(*reader_));
    lblFaults.setCaption("Armed: " + DescribeFaults(reader_->faults()));
    // One slot: a dosimeter comes out before the next goes in.
    const bool present = reader_->present();
    cmdRemove.setEnabled(present);
    cmdReinsert.setEnabled(reader_->canReinsert());
    for (core::CommandButton* b :
         {&cmdInsert0, &cmdInsert1, &cmdInsert2, &cmdInsert3, &cmdInsert4, &cmdInsert5}) {
        b->setEnabled(!present);
    }
}

}  // namespace app
