// SIGINT and SIGTERM while a run plays: noted rather than fatal, so the run finishes its frame, writes
// its summary, dumps and record, and exits with the usual status (128 + the signal's number). SIGTERM
// stays caught however often it comes (`timeout` sends it twice); a second SIGINT ends the process at
// once, and since outputs are written atomically even then no file is left half-written.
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
