"""What xprop, xwininfo, xdotool search and xrandr --listmonitors read from an X display,
read over one connection kept open, with the answers those tools print, and the clicks
and key presses xdotool makes, made over it: a process started for each costs more than
what it does, and xdotool sleeps a tenth of a second after every click."""

from Xlib import XK, X, Xatom, display, error
from Xlib.ext import xtest
from Xlib.protocol import request

# Properties longer than any a window manager or the program sets.
MOST_ITEMS = 1 << 16
WM_STATE_NAMES = {0: "Withdrawn", 1: "Normal", 3: "Iconic"}


class DisplayConnection:
    def __init__(self, name):
        self.connection = display.Display(name)
        self.atom_names = {}

    def close(self):
        self.connection.close()

    def root(self):
        return self.connection.screen().root.id

    def atom(self, name):
        return self.connection.intern_atom(name)

    def atom_name(self, atom):
        if atom not in self.atom_names:
            self.atom_names[atom] = self.connection.get_atom_name(atom)
        return self.atom_names[atom]

    def window(self, window):
        return self.connection.create_resource_object("window", window_id(window))

    def get_property(self, window, atom, defer=False):
        return request.GetProperty(display=self.connection.display, defer=defer, delete=False,
                                   window=window_id(window), property=atom,
                                   type=X.AnyPropertyType,
                                   long_offset=0, long_length=MOST_ITEMS)

    def property_text(self, window, name):
        """What `xprop -id WINDOW NAME` prints, for the types these tests meet; None for
        others. Only the name where the window is gone, as xprop prints it before it
        fails."""
        try:
            reply = self.get_property(window, self.atom(name))
        except error.BadWindow:
            return name
        if reply.property_type == X.NONE:
            return f"{name}:  not found."
        kind = self.atom_name(reply.property_type)
        size, values = reply.value
        if kind == "WM_STATE" and size == 32 and len(values) >= 2:
            return (f"{name}(WM_STATE):\n\t\twindow state: {WM_STATE_NAMES.get(values[0], '')}"
                    f"\n\t\ticon window: {values[1]:#x}")
        if kind == "WINDOW" and size == 32 and values:
            return f"{name}(WINDOW): window id # " + ", ".join(f"{v:#x}" for v in values)
        if kind == "ATOM" and size == 32 and values:
            return f"{name}(ATOM) = " + ", ".join(self.atom_name(v) for v in values)
        if kind == "CARDINAL" and size == 32 and values:
            return f"{name}(CARDINAL) = " + ", ".join(str(v) for v in values)
        if kind in ("UTF8_STRING", "STRING") and size == 8 and plain(values):
            return f'{name}({kind}) = "{values.decode()}"'
        return None

    def geometry(self, window):
        """The window's place on the screen and size, as xwininfo gives them: its origin
        outside the border."""
        target = self.window(window)
        geometry = target.get_geometry()
        origin = geometry.root.translate_coords(target, -geometry.border_width,
                                                -geometry.border_width)
        return origin.x, origin.y, geometry.width, geometry.height

    def frame(self, window):
        """The window under the root that holds this one, where a window manager has framed
        it: its frame. None where the window is a child of the root itself, or gone."""
        holder = window_id(window)
        try:
            tree = self.window(holder).query_tree()
            while tree.parent.id != tree.root.id:
                holder, tree = tree.parent.id, tree.parent.query_tree()
        except error.BadWindow:
            return None
        return holder if holder != window_id(window) else None

    def viewable(self, window):
        return viewable(request.GetWindowAttributes(display=self.connection.display,
                                                    defer=True, window=window_id(window)))

    def titled_windows(self, visible):
        """The windows `xdotool search [--onlyvisible] --name .` lists, in its order, less
        mutter's frames: on each screen, from the root down, every child with a WM_NAME, then
        the ones below each child in turn. Read a level at a time, every request of a
        level sent before the first answer is awaited; with visible, nothing is read below
        a window that is not viewable, as nothing there is."""
        roots = [self.connection.screen(number).root.id
                 for number in range(self.connection.screen_count())]
        children, checks = {}, {}
        level = roots
        while level:
            trees = [(window, request.QueryTree(display=self.connection.display, defer=True,
                                                window=window)) for window in level]
            level = []
            for window, tree in trees:
                try:
                    tree.reply()
                except error.BadWindow:
                    continue
                children[window] = [child.id for child in tree.children]
                level += children[window]
            if visible:
                attributes = [(window, request.GetWindowAttributes(
                    display=self.connection.display, defer=True, window=window))
                    for window in level]
                level = [window for window, answer in attributes if viewable(answer)]
            frame_for = self.atom("_MUTTER_FRAME_FOR")
            for window in level:
                checks[window] = TitleCheck(self, window, frame_for)
        listed = []

        def collect(window):
            below = children.get(window, [])
            listed.extend(child for child in below if child in checks and checks[child].named())
            for child in below:
                collect(child)
        for root in roots:
            collect(root)
        return listed

    def click(self, x, y):
        """The first button clicked at that point of the screen, as `xdotool mousemove X Y
        click 1` does it through the XTEST extension; False where the display has more
        screens than one, where xdotool moves on the screen the pointer is on."""
        if self.connection.screen_count() != 1:
            return False
        root = self.connection.screen().root
        xtest.fake_input(self.connection, X.MotionNotify, root=root, x=x, y=y)
        xtest.fake_input(self.connection, X.ButtonPress, 1)
        xtest.fake_input(self.connection, X.ButtonRelease, 1)
        # Once the server has the events, as once xdotool has ended.
        self.connection.sync()
        return True

    def key(self, name, press=True, release=True):
        """The key of that keysym name pressed and released, as `xdotool key NAME` does;
        False for one that takes a modifier or is not on the keyboard, for which xdotool
        would press a modifier or map a key of its own."""
        keysym = XK.string_to_keysym(name)
        keycode = next((code for code, index in self.connection.keysym_to_keycodes(keysym)
                        if index == 0), None) if keysym else None
        if not keycode:
            return False
        if press:
            xtest.fake_input(self.connection, X.KeyPress, keycode)
        if release:
            xtest.fake_input(self.connection, X.KeyRelease, keycode)
        self.connection.sync()
        return True

    def monitors(self):
        """(automatic, primary, (x, y, width, height)) of each, as xrandr lists them."""
        root = self.connection.screen().root
        return [(bool(m.automatic), bool(m.primary), (m.x, m.y, m.width_in_pixels,
                                                        m.height_in_pixels))
                for m in root.xrandr_get_monitors(is_active=False).monitors]


class TitleCheck:
    """Whether a window has a WM_NAME with a character in it, and is no frame: the requests
    sent at once, the answers awaited when they are wanted. mutter 44 and later have their
    frames drawn by a client of their own, which titles each frame as its window, and
    marks it with the window it frames (_MUTTER_FRAME_FOR), from before it holds it."""

    def __init__(self, reader, window, frame_for):
        self.name = reader.get_property(window, Xatom.WM_NAME, defer=True)
        self.frame_for = reader.get_property(window, frame_for, defer=True)

    def named(self):
        try:
            self.name.reply()
            self.frame_for.reply()
        except error.BadWindow:
            return False
        if self.name.property_type == X.NONE or self.frame_for.property_type != X.NONE:
            return False
        size, value = self.name.value
        return size == 8 and any(part.strip(b"\n") for part in bytes(value).split(b"\0"))


def viewable(attributes):
    try:
        attributes.reply()
    except error.BadWindow:
        return False
    return attributes.map_state == X.IsViewable


def window_id(window):
    """A window's number, also from text as the tools take it: 0x... or decimal."""
    return int(window, 0) if isinstance(window, str) else window


def plain(value):
    """Text xprop prints as it is: printable ASCII, none of it quoted or escaped."""
    return bool(value) and all(32 <= byte < 127 for byte in value) and b'"' not in value \
        and b"\\" not in value
