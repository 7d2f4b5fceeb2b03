"""A window manager that lists _NET_REQUEST_FRAME_EXTENTS and owns the screen's WM_S0, as
ICCCM and EWMH ask, yet never answers the request: it maps and configures windows as asked,
without frames. Runs on $DISPLAY until it is killed."""

from Xlib import X, Xatom, display


def main():
    connection = display.Display()
    screen = connection.screen()
    root = screen.root
    atom = connection.intern_atom
    check = root.create_window(-1, -1, 1, 1, 0, X.CopyFromParent, override_redirect=True)
    check.change_property(atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32, [check.id])
    check.change_property(atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, b"unanswering")
    check.set_selection_owner(atom(f"WM_S{connection.get_default_screen()}"), X.CurrentTime)
    root.change_attributes(event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    root.change_property(atom("_NET_SUPPORTED"), Xatom.ATOM, 32,
                         [atom("_NET_REQUEST_FRAME_EXTENTS"), atom("_NET_SUPPORTING_WM_CHECK")])
    # Last: the desktop takes the screen for managed once the check window is named here.
    root.change_property(atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32, [check.id])
    connection.sync()
    masks = ((X.CWX, "x"), (X.CWY, "y"), (X.CWWidth, "width"), (X.CWHeight, "height"),
             (X.CWBorderWidth, "border_width"))
    while True:
        event = connection.next_event()
        if event.type == X.MapRequest:
            event.window.map()
        elif event.type == X.ConfigureRequest:
            event.window.configure(**{name: getattr(event, name)
                                      for mask, name in masks if event.value_mask & mask})
        connection.flush()


if __name__ == "__main__":
    main()
