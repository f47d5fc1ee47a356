#pragma once

#include <chrono>
#include <cstdint>
#include <ratio>

// The calendar clock: what time it is for the player, as opposed to engine::Time, which counts
// frames. Platform services (notifications, analytics) and the game's calendar helpers read it
// through wallClock(), so tests and headless runs can install a clock they move by hand.
namespace engine::platform {

// 100-nanosecond ticks, the resolution of the game's saved date-times.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
// An instant, counted from 1970-01-01 00:00 UTC.
using UtcTime = std::chrono::sys_time<Ticks>;
// A reading of the player's calendar and wall clock (time zone not attached), counted from
// 1970-01-01 00:00 of that calendar.
using LocalTime = std::chrono::local_time<Ticks>;

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual UtcTime now() const = 0;
    // Local time minus UTC at that instant, daylight saving included.
    virtual Ticks utcOffsetAt(UtcTime instant) const = 0;
};

// The operating system's clock and time zone.
class SystemWallClock final : public WallClock {
public:
    UtcTime now() const override;
    Ticks utcOffsetAt(UtcTime instant) const override;
};

// A clock that moves only when told to, with a fixed UTC offset (0 unless set).
class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(UtcTime start = UtcTime{}, Ticks utcOffset = Ticks{0})
        : now_(start), offset_(utcOffset) {}

    UtcTime now() const override { return now_; }
    Ticks utcOffsetAt(UtcTime) const override { return offset_; }

    void set(UtcTime instant) { now_ = instant; }
    void advance(Ticks by) { now_ += by; }
    void setUtcOffset(Ticks offset) { offset_ = offset; }

private:
    UtcTime now_;
    Ticks offset_;
};

// The installed clock; the system clock unless one was installed. Main thread.
WallClock& wallClock();
// Installs a clock the caller keeps alive; nullptr goes back to the system clock.
void setWallClock(WallClock* clock);

// Installs a clock for the lifetime of the object, then restores the previous one.
class ScopedWallClock {
public:
    explicit ScopedWallClock(WallClock& clock);
    ~ScopedWallClock();
    ScopedWallClock(const ScopedWallClock&) = delete;
    ScopedWallClock& operator=(const ScopedWallClock&) = delete;

private:
    WallClock* previous_;
};

// Conversions through the installed clock's time zone.
LocalTime toLocal(UtcTime instant);
// A local time that a daylight-saving change skips or repeats maps to one of the instants
// around it; which one is not specified.
UtcTime toUtc(LocalTime local);
LocalTime localNow();

}  // namespace engine::platform
