// The clock that game code asks for the time, and its correction from the server. The clocks are in Times.h.
#pragma once

#include "framework/core/UnixTimestamp.h"
#include "runtime/DateTime.h"
#include "runtime/Object.h"

namespace Quorvel {

/// The four instants of one round trip, each by the clock of the side that noted it.
struct TimeSynchronizationPacket {
    UnixTimestamp clientSent;
    UnixTimestamp serverReceived;
    UnixTimestamp serverSent;
    UnixTimestamp clientRecieved;

    /// One way, in whole milliseconds.
    TimeSpan NetworkDelay() const;
    /// Positive when the client's clock runs ahead.
    TimeSpan ClientOffset() const;

    DateTime ServerResponsed() const { return serverSent.ToDateTime(); }
    DateTime ClientReceived() const { return clientRecieved.ToDateTime(); }
};

class ITime : public virtual Object {
public:
    virtual Quorvel::UnixTimestamp UnixTimestamp() const { return DateTime(); }
    /// In UTC.
    virtual Quorvel::DateTime DateTime() const = 0;
};

/// May be corrected on one thread while another reads it.
class ITimeSynchronized : public ITime {
public:
    virtual void SynchronizeTime(const TimeSynchronizationPacket& packet) = 0;
    virtual void SynchronizeTime(TimeSpan clientOffset) = 0;
};

}  // namespace Quorvel
