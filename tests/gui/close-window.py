# SPDX-License-Identifier: GPL-3.0-or-later
# Asks the X window whose id is the first argument to close, as a window
# manager's close button does (xdotool's windowclose would destroy it
# instead), and waits until it is gone.
#
# On a loaded machine, Qt now and then drops a close request that comes just
# after the window is mapped: the window stays and the program goes on
# waiting for events. A user whose first click does nothing clicks again, and
# so does this: it asks again every two seconds while the window is still on
# screen, for 30 seconds at most.
import sys
import time

from Xlib import X, display, error, protocol

d = display.Display()
window = d.create_resource_object('window', int(sys.argv[1]))
protocols = d.intern_atom('WM_PROTOCOLS')
delete = d.intern_atom('WM_DELETE_WINDOW')


def on_screen():
    try:
        return window.get_attributes().map_state == X.IsViewable
    except error.BadWindow:
        return False


deadline = time.monotonic() + 30
while on_screen():
    if time.monotonic() > deadline:
        sys.exit("the window %s is still on screen 30 s after it was asked to close" % sys.argv[1])
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    d.flush()
    asked = time.monotonic()
    while on_screen() and time.monotonic() < asked + 2:
        time.sleep(0.05)
