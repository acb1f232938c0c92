// A flag set from the handler; the frame loop reads it between frames.
#include "app/StopSignals.h"

namespace kosmara::app {
namespace {

volatile std::sig_atomic_t gReceived = 0;

void Note(int signal) {
    gReceived = signal;
}

}  // namespace

StopSignals::StopSignals() {
    gReceived = 0;
    struct sigaction a {};
    a.sa_handler = Note;
    sigemptyset(&a.sa_mask);
    // TERM stays caught: `timeout` and process-group kills send it twice (to the process and to its
    // group), and the second must not end the run before it has written its outputs.
    a.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &a, &oldTerm_);
    // A second Ctrl-C is a person who wants out now.
    a.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &a, &oldInt_);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
}

int StopSignals::Received() {
    return gReceived;
}

}  // namespace kosmara::app
