#pragma once

#include <memory>
#include <string>

#include "core/controls.h"
#include "core/window.h"
#include "sim/reader.h"

namespace app {

// The simulator's panel: puts a dosimeter of each kind into the simulated reader, takes it out,
// and arms the reader's faults for the next lines it receives. A separate top-level window,
// shown only with --simulate.
class SimPanel : public core::Window {
  public:
    static constexpr int kRefreshMs = 500;

    SimPanel(core::Host& host, std::shared_ptr<sim::Reader> reader);

    core::Label lblSlot{*this, "lblSlot", ""};
    core::Frame fraInsert{*this, "fraInsert", "Insert dosimeter"};
    core::CommandButton cmdInsert0{*this, "cmdInsert", "KEL-2&0", 0};
    core::CommandButton cmdInsert1{*this, "cmdInsert", "KEL-20/&30", 1};
    core::CommandButton cmdInsert2{*this, "cmdInsert", "KEL-22/3&2", 2};
    core::CommandButton cmdInsert3{*this, "cmdInsert", "&Wrong type (3.51)", 3};
    core::CommandButton cmdInsert4{*this, "cmdInsert", "KEL-20, custom alarm, S&v", 4};
    core::CommandButton cmdInsert5{*this, "cmdInsert", "KEL-20, custom alarm, R &units", 5};
    core::CommandButton cmdRemove{*this, "cmdRemove", "&Remove"};
    // the dosimeter last taken out goes back in, with what was written to it
    core::CommandButton cmdReinsert{*this, "cmdReinsert", "Re&insert"};

    core::Frame fraFaults{*this, "fraFaults", "Faults for the next lines"};
    core::Label lblCount{*this, "lblCount", "Lines:"};
    core::TextBox txtCount{*this, "txtCount"};
    core::CheckBox chkPolls{*this, "chkPolls", "Count the polls && and ? too"};
    core::CommandButton cmdSilence{*this, "cmdSilence", "&Silence"};
    core::CommandButton cmdErrorReply{*this, "cmdErrorReply", "\"%\" r&eply"};
    core::CommandButton cmdBadChecksum{*this, "cmdBadChecksum", "Bad &checksum"};
    core::CommandButton cmdSplit{*this, "cmdSplit", "S&plit reply"};
    core::CommandButton cmdExtra{*this, "cmdExtra", "E&xtra bytes"};
    core::CommandButton cmdRemoveAfter{*this, "cmdRemoveAfter", "Remove &after"};
    core::CommandButton cmdRemoveInReply{*this, "cmdRemoveInReply", "Remove &during reply"};
    core::CommandButton cmdClearFaults{*this, "cmdClearFaults", "C&lear faults"};
    core::Label lblFaults{*this, "lblFaults", ""};
    // the dosimeter acknowledges writes of its alarm levels but keeps its own (a write that
    // does not take); from the next click or insertion on
    core::CheckBox chkKeepAlarms{*this, "chkKeepAlarms", "Dosimeter &keeps its alarm levels"};

    core::Timer tmrRefresh{*this, "tmrRefresh", kRefreshMs};

    // The count typed in txtCount, at least 1.
    int count() const;
    // Refreshes the slot and fault read-outs from the reader.
    void refresh();

  protected:
    void onLoad() override;

  private:
    sim::Lines lines() const { return chkPolls.checked() ? sim::Lines::All : sim::Lines::Frames; }
    void insert(sim::Dosimeter d);
    // The alarm tags the dosimeter ignores while chkKeepAlarms is checked.
    void applyKeptAlarms(sim::Dosimeter& d) const;

    std::shared_ptr<sim::Reader> reader_;
};

// "KEL-20/30, serial 123456" or "empty".
std::string DescribeSlot(sim::Reader& reader);
// The armed faults with their counts, e.g. "silence 2, bad checksum 1", or "none".
std::string DescribeFaults(const sim::Faults& f);

}  // namespace app
