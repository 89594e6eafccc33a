#pragma once

#include <string>

namespace device {

// What a conversation with the dosimeter is doing, for the window's status line.
enum class Activity { Identifying, Reading, Writing, ResettingDose, Calibrating };

struct Progress {
    Activity activity = Activity::Reading;
    int step = 0;   // the command now sent, from 1; 0 when the activity is not counted
    int steps = 0;  // how many commands the activity sends
};

// In plain words: "Identifying…", "Reading 2 of 4", "Writing 5 of 9", "Resetting dose",
// "Calibrating". A count of one command is not shown ("Reading…").
std::string ProgressText(const Progress& p);

// Whoever shows the progress: the configuration window in front.
class ProgressListener {
  public:
    virtual ~ProgressListener() = default;
    virtual void progressed(const Progress& p) = 0;
    // The outermost conversation has ended.
    virtual void conversationEnded() = 0;
};

}  // namespace device
