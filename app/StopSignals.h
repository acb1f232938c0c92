// SIGINT and SIGTERM while a run plays: noted rather than fatal, so the run finishes its frame, writes
// its summary, dumps and record, and exits with the usual status (128 + the signal's number). The
// handler resets itself, so a second signal ends the process at once; outputs are written atomically,
// so even then no file is left half-written.
#pragma once
#include <csignal>

namespace kosmara::app {

class StopSignals {
public:
    StopSignals();   // catches both signals
    ~StopSignals();  // gives back the handlers found
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked the run to stop, or 0.
    static int Received();

private:
    struct sigaction oldInt_ {
    }, oldTerm_{};
};

}  // namespace kosmara::app
