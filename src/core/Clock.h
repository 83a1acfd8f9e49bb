#pragma once
// The one clock of the program for "now": the calendar's month and today's
// date. The system clock is read at every call, so a user who changes the
// date sees the new month; tests set a fixed date.
namespace core {

struct Date {
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;   // 1 to 31
    bool operator==(const Date&) const = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Today's date in the local time zone.
    virtual Date Today() const = 0;
};

class SystemClock : public Clock {
public:
    Date Today() const override;
};

class FixedClock : public Clock {
public:
    explicit FixedClock(Date today) : today(today) {}
    Date Today() const override { return today; }
    Date today;
};

} // namespace core
