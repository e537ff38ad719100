#pragma once

namespace kwgui
{
/** Handles window-system input that is already read off the display connection but not yet handled.

    On X11 any query that waits for the server's answer (the pointer's position, a sync after drawing) reads every
    event that arrived before that answer into the client's queue. The event loop only wakes for bytes on the
    connection, so a click or key read in this way waits, unhandled, until further input arrives: a click made
    with a still pointer could sit there indefinitely. The editor calls this once per display frame, so such input
    is handled within a frame. Does nothing where no events wait, and on other platforms. Message thread. */
void dispatchQueuedWindowEvents();
} // namespace kwgui
