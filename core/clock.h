#pragma once

#include <chrono>
#include <thread>

namespace core {

// Monotonic time in seconds, with a way to wait for a moment. The program uses SteadyClock;
// tests use VirtualClock, where waiting simply moves time forward.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual double now() = 0;
    virtual void sleepUntil(double t) = 0;
};

class SteadyClock final : public Clock {
  public:
    double now() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now() - start_).count();
    }
    void sleepUntil(double t) override {
        const double dt = t - now();
        if (dt > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(dt));
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class VirtualClock final : public Clock {
  public:
    double now() override { return t_; }
    void sleepUntil(double t) override {
        if (t > t_)
            t_ = t;
    }
    void advance(double dt) {
        if (dt > 0)
            t_ += dt;
    }

  private:
    double t_ = 1000.0;
};

}  // namespace core
