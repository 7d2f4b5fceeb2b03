"""A throw-away X desktop for end-to-end tests: Xvfb with a window manager from the
table below, on a display number Xvfb picks itself, and helpers to drive and read it."""

import contextlib
import functools
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

# The probe's one-shot use is the tests' own too.
from accessibility_reader import PROBE, AccessibilityReader  # noqa: F401

# Xlib is imported where it is used: the build runs this file to list the window managers
# below, where python3-xlib need not be installed (a package build).

# The window managers the program is tried under: the ones Debian's desktops and the
# popular light sessions use. One row each; None is a bare X server.
WINDOW_MANAGERS = {
    "none": None,
    "openbox": ["openbox", "--sm-disable"],
    "metacity": ["metacity", "--replace", "--no-composite"],
    "mutter": ["mutter", "--x11", "--replace", "--sm-disable"],
    "xfwm4": ["xfwm4", "--replace", "--compositor=off", "--sm-client-disable"],
    "fluxbox": ["fluxbox", "-no-slit", "-no-toolbar"],
    "icewm": ["icewm", "--replace"],
    "kwin": ["kwin_x11", "--replace"],
}
# GNOME as it runs on a Wayland session: mutter as the compositor, here headless with one
# virtual monitor, and as the window manager of the Xwayland it starts, on which X11
# programs run. Not a row of the table: its desktop has no X server of the tests' own.
GNOME_ON_WAYLAND = "gnome-wayland"
# kwin_x11 lists _NET_WORKAREA among what it supports, but sets it on none of these desktops.
WITHOUT_WORK_AREA = {"kwin_x11"}


# Window managers that never answer a request for the frame of a window they do not manage:
# fluxbox answers it only for windows it manages, kwin_x11 does not take it at all.
FRAME_REQUESTS_UNANSWERED = {"fluxbox", "kwin"}


@functools.cache
def lacks_x11_mode(command):
    """Whether the window manager is one asked for its X11 mode that has none: mutter 50
    and later are Wayland compositors only, and refuse --x11."""
    if "--x11" not in command:
        return False
    listed = subprocess.run([command[0], "--help"], capture_output=True, text=True).stdout
    return "--x11" not in listed


class DesktopSession:
    def __init__(self, width=1024, height=768, extra_env=None, session_bus=False,
                 window_manager="openbox", monitors=None, screens_before=(), key_repeat=None,
                 window_manager_env=None):
        # screens_before: (width, height) of X screens numbered ahead of the desktop's own,
        # which is then the last; DISPLAY names it, as :0.1 names the second. key_repeat:
        # (delay, interval) in milliseconds of a held key's repeats, else the server's own.
        # window_manager_env: what the window manager's environment has beside the session's.
        self.width, self.height = width, height
        self.window_manager = window_manager
        self.processes = []
        self.reader = None
        self.frames = {}  # window: the frame last seen around it
        self.accessibility_reader = AccessibilityReader()
        # Window managers write their settings under HOME; each desktop has a home of its own.
        self.home = tempfile.mkdtemp(prefix="halvenor-desktop-")
        self.framed = window_manager == GNOME_ON_WAYLAND or \
            WINDOW_MANAGERS[window_manager] is not None
        if window_manager == GNOME_ON_WAYLAND:
            self.start_gnome_on_wayland(extra_env)
            return
        read_end, write_end = os.pipe()
        # -displayfd: Xvfb chooses a free display and writes its number when ready.
        sizes = list(screens_before) + [(width, height)]
        screens = [argument for number, (w, h) in enumerate(sizes)
                   for argument in ("-screen", str(number), f"{w}x{h}x24")]
        repeat = ["-ardelay", str(key_repeat[0]), "-arinterval", str(key_repeat[1])] \
            if key_repeat else []
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end)] + screens + repeat +
            ["-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.processes.append(xvfb)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.stop()
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}" + (f".{len(sizes) - 1}" if screens_before else "")
        self.make_environment(extra_env)
        # Monitors as RandR 1.5 lists them, (name, x, y, width, height, primary), set before
        # the window manager starts so that it lays the desktop out over them.
        self.monitors = monitors or [("screen", 0, 0, width, height, True)]
        if monitors:
            for name, x, y, w, h, primary in monitors:
                self.run(["xrandr", "--setmonitor", ("*" if primary else "") + name,
                          f"{w}/{w * 254 // 960}x{h}/{h * 254 // 960}+{x}+{y}", "none"], check=True)
        command = WINDOW_MANAGERS[window_manager]
        if command is not None and lacks_x11_mode(tuple(command)):
            self.stop()
            raise unittest.SkipTest(f"{command[0]} has no X11 mode here: it runs only as a "
                                    "Wayland compositor")
        # GNOME's and KDE's window managers want a session bus; so does the accessibility bridge.
        if session_bus or command is not None:
            self.start_session_bus()
        self.window_manager_process = None
        if command is not None:
            self.window_manager_process = self.start_window_manager(command, window_manager_env)

    def make_environment(self, extra_env):
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        # The desktop's programs keep their temporary files in its home, which goes with it:
        # some leave theirs behind (gdk-pixbuf's image loaders on testing).
        temporary = os.path.join(self.home, "tmp")
        os.makedirs(temporary, exist_ok=True)
        self.env = dict(os.environ, DISPLAY=self.display or "", LC_ALL="C", HOME=self.home,
                        XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        TMPDIR=temporary)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "XDG_SESSION_TYPE",
                     "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER"):
            self.env.pop(name, None)
        self.env.update(extra_env or {})

    def start_gnome_on_wayland(self, extra_env):
        """mutter as a Wayland compositor, and its Xwayland as the desktop's display: mutter
        tells the display and its authority only to the programs it starts, here one that
        writes them down for the desktop."""
        self.display = None
        self.make_environment(extra_env)
        self.start_session_bus()
        self.monitors = [("screen", 0, 0, self.width, self.height, True)]
        told = os.path.join(self.home, "x11-display")
        socket = "wayland-halvenor"
        # In a session of its own, so that its Xwayland and the writer go with it.
        self.window_manager_process = self.start(
            ["mutter", "--wayland", "--headless", f"--wayland-display={socket}",
             "--virtual-monitor", f"{self.width}x{self.height}", "--",
             "sh", "-c", 'printf "%s\\n%s\\n" "$DISPLAY" "$XAUTHORITY" >"$0.new" && '
             'mv "$0.new" "$0" && exec sleep infinity', told], start_new_session=True)
        try:
            self.wait_for(lambda: os.path.exists(told), "mutter to start its Xwayland")
            with open(told) as lines:
                self.display, authority = lines.read().split("\n")[:2]
            self.env.update(DISPLAY=self.display, XAUTHORITY=authority, WAYLAND_DISPLAY=socket,
                            XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="GNOME")
            # The tests' own connections find the authority where Xlib looks for it. The
            # tests' other displays, Xvfb's, ask for none.
            os.environ["XAUTHORITY"] = authority
            self.wait_until_managing("mutter", self.window_manager_process)
        except BaseException:
            self.stop()
            raise

    def start_window_manager(self, command, extra_env=None):
        """Starts it and waits until it manages the screen; one that cannot start fails."""
        process = self.start(command, extra_env=extra_env)
        self.window_manager_process = process
        self.wait_until_managing(command[0], process)
        return process

    def wait_until_managing(self, name, process):
        def managing():
            if process.poll() is not None:
                raise AssertionError(f"{name} exited with status {process.returncode}")
            root = self.x().root()
            check = re.search(r"window id # (0x[0-9a-f]+)",
                              self.property(root, "_NET_SUPPORTING_WM_CHECK"))
            # The check window names the window manager once it has taken the screen; icewm
            # publishes its work area a moment later, and a window opened in between is
            # centred on the whole screen.
            return (check and "_NET_WM_NAME" in self.property(int(check.group(1), 16),
                                                              "_NET_WM_NAME")
                    and (name in WITHOUT_WORK_AREA
                         or "=" in self.property(root, "_NET_WORKAREA")))
        try:
            self.wait_for(managing, f"{name} to manage the screen", timeout=30)
        except BaseException:
            self.stop()
            raise

    def start_session_bus(self):
        """A D-Bus session of its own, as a desktop session has: without one, Qt's
        accessibility bridge starts dbus-launch on first use, which no desktop does."""
        read_end, write_end = os.pipe()
        bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nosyslog", f"--print-address={write_end}"],
            pass_fds=(write_end,), env=self.env, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.processes.append(bus)
        with os.fdopen(read_end) as pipe:
            address = pipe.readline().strip()
        if not address:
            raise RuntimeError("dbus-daemon did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def start_wayland_compositor(self):
        """A headless Weston beside the X server, as on a Wayland session with XWayland;
        returns the environment a Wayland client of it needs."""
        socket = "wayland-halvenor"
        self.start(["weston", "--backend=headless-backend.so", f"--socket={socket}",
                    "--idle-time=0", "--width=1024", "--height=768"])
        path = os.path.join(self.env["XDG_RUNTIME_DIR"], socket)
        self.wait_for(lambda: os.path.exists(path), "weston to listen")
        return {"WAYLAND_DISPLAY": socket, "XDG_SESSION_TYPE": "wayland"}

    def enable_accessibility(self):
        """What a screen reader does when it starts: the accessibility bus, switched on."""
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self.wait_for(lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
             "string:IsEnabled", "variant:boolean:true"],
            env=self.env, capture_output=True).returncode == 0, "the accessibility bus")

    def accessible_tree(self, application, timeout=30.0):
        """The program's tree as a screen reader reads it, with each part's screen extents."""
        return self.wait_for(lambda: self.read_tree(application),
                             "the program on the accessibility bus", timeout=timeout)

    def read_tree(self, application):
        """The tree as one read finds it now, or None where the program is not on the bus:
        for a wait's condition, which asks again."""
        tree = self.accessibility_reader.tree(application, self.env)
        return tree if tree and tree["children"] else None

    def accessible_part(self, application, matches, what, timeout=30.0):
        """The first part of the program's tree that matches, once a read has one."""
        def find():
            tree = self.read_tree(application)
            return next((entry for entry in walk(tree) if matches(entry)), None) if tree else None
        return self.wait_for(find, what, timeout=timeout)

    def controls(self, application, wanted=(), timeout=30.0):
        """Every named part of the program's tree, by name, as a screen reader finds it,
        once a read has each wanted part with its screen extents."""
        return self.wait_for(lambda: self.read_controls(application, wanted),
                             f"{', '.join(wanted) or 'the program'} on the accessibility bus",
                             timeout=timeout)

    def read_controls(self, application, wanted=()):
        """The named parts as one read finds them now, or None where it lacks a wanted one
        or its extents: a program slow to answer a screen reader has parts left out of a
        read, or their place."""
        tree = self.read_tree(application)
        controls = {entry["name"]: entry for entry in walk(tree)} if tree else {}
        return controls if tree and all("extents" in controls.get(name, {})
                                        for name in wanted) else None

    def click_control(self, application, name):
        """A click in the middle of the control, where the program says it is."""
        self.click_at(centre(self.controls(application, [name])[name]["extents"]))

    def click_at(self, point):
        if not self.x().click(*point):
            self.run(["xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1"],
                     check=True)

    def primary_monitor(self):
        """As the X server lists it now: the monitor of the primary output where one is
        marked primary (mutter marks Xvfb's one output so), else the primary one set up."""
        if not shutil.which("xrandr"):
            return next((x, y, w, h) for _, x, y, w, h, primary in self.monitors if primary)
        monitors = self.x().monitors()
        for marks in ((True, True), (False, True)):
            chosen = next((area for *mark, area in monitors if tuple(mark) == marks), None)
            if chosen:
                return chosen
        return monitors[0][2]

    def work_area(self):
        """The desktop less its panels (_NET_WORKAREA), on the primary monitor."""
        numbers = [int(n) for n in re.findall(r"-?\d+",
                                              self.property(self.x().root(), "_NET_WORKAREA"))]
        x, y, w, h = numbers[:4] if len(numbers) >= 4 else (0, 0, self.width, self.height)
        mx, my, mw, mh = self.primary_monitor()
        left, top = max(x, mx), max(y, my)
        right, bottom = min(x + w, mx + mw), min(y + h, my + mh)
        return left, top, right - left, bottom - top

    def add_panel(self, height):
        """A dock along the top of the primary monitor that reserves its strip, as a
        desktop's panel does; stays until the session stops."""
        from Xlib import X, Xatom, Xutil, display
        connection = display.Display(self.display)
        x, y, width, _ = self.primary_monitor()
        panel = connection.screen().root.create_window(x, y, width, height, 0, X.CopyFromParent)
        atom = connection.intern_atom
        # Placed where it asks, as a panel is, not where the window manager would put it.
        panel.set_wm_normal_hints(flags=Xutil.USPosition | Xutil.PPosition, x=x, y=y)
        panel.set_wm_name("panel")
        panel.change_property(atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                              [atom("_NET_WM_WINDOW_TYPE_DOCK")])
        panel.change_property(atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32, [0, 0, y + height, 0])
        panel.change_property(atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32,
                              [0, 0, y + height, 0, 0, 0, 0, 0, x, x + width - 1, 0, 0])
        panel.map()
        connection.sync()
        self.panel_connection = connection

    def start(self, command, extra_env=None, **kwargs):
        process = subprocess.Popen(command, env=dict(self.env, **(extra_env or {})),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   **kwargs)
        self.processes.append(process)
        return process

    def x(self):
        """The session's own connection to the display, for reading it."""
        if self.reader is None:
            from display_connection import DisplayConnection
            self.reader = DisplayConnection(self.display)
        return self.reader

    def stop(self):
        self.accessibility_reader.stop()
        if self.reader is not None:
            self.reader.close()
            self.reader = None
        if getattr(self, "panel_connection", None) is not None:
            self.panel_connection.close()
            self.panel_connection = None
        for process in reversed(self.processes):
            window_manager = process is getattr(self, "window_manager_process", None)
            if window_manager and self.window_manager == GNOME_ON_WAYLAND:
                stop_session_of(process)
            elif process.poll() is None:
                # A desktop that ends has no use for its window manager's orderly exit, and
                # fluxbox leaves SIGTERM unanswered once a client of it has gone.
                process.send_signal(signal.SIGKILL if window_manager else signal.SIGTERM)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes.clear()
        shutil.rmtree(self.home, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

    def run(self, command, check=False):
        result = subprocess.run(command, env=self.env, capture_output=True, text=True,
                                check=check, timeout=30)
        return result.stdout

    # Generous: on a machine busy with other builds and tests, a window manager or the
    # program can take many seconds to do what takes milliseconds alone.
    @staticmethod
    def wait_for(condition, what, timeout=30.0):
        deadline = time.monotonic() + timeout
        pause = 0.005
        while time.monotonic() < deadline:
            value = condition()
            if value:
                return value
            # Soon looked at again, most things take milliseconds; a long wait costs little.
            time.sleep(pause)
            pause = min(pause * 2, 0.05)
        raise AssertionError(f"timed out waiting for {what}")

    def visible_windows(self):
        return self.x().titled_windows(visible=True)

    def named_windows(self):
        """Every window with a title, shown or not: one the program has made and asked to
        be shown counts before a window manager has mapped it."""
        return self.x().titled_windows(visible=False)

    def window_named(self, title, exclude=(), timeout=30.0, shown=True):
        """The visible window whose title is exactly this, once there is one; with shown
        false, any window of that title, mapped or not."""
        def find():
            for window in self.visible_windows() if shown else self.named_windows():
                if window not in exclude and self.title(window) == title:
                    return window
            return None
        return self.wait_for(find, f"a window titled {title!r}", timeout=timeout)

    def title(self, window):
        match = re.search(r'= "(.*)"$', self.property(window, "_NET_WM_NAME"))
        return match.group(1) if match else None

    def property(self, window, name):
        """As xprop prints it."""
        text = self.x().property_text(window, name)
        if text is None:
            text = self.run(["xprop", "-id", str(window), name])
        return text.strip()

    def client_geometry(self, window):
        return self.x().geometry(window)

    def frame_extents(self, window):
        if not self.framed:
            return (0, 0, 0, 0)

        def read():
            numbers = re.findall(r"\d+", self.property(window, "_NET_FRAME_EXTENTS"))
            return tuple(int(n) for n in numbers) if len(numbers) == 4 else None
        return self.wait_for(read, "the window manager's frame")

    def frame_centre(self, window):
        return centre_with_frame(self.client_geometry(window), self.frame_extents(window))

    def offset_from_centre(self, window, area=None):
        """How far the window with its frame is off the centre of the area, by default the
        work area of the primary monitor."""
        return self.place_offset_from_centre(self.client_geometry(window),
                                             self.frame_extents(window), area)

    def place_offset_from_centre(self, place, frame, area=None):
        """How far a window shown at place, (x, y, width, height), in a frame of these
        extents, (left, right, top, bottom), is off the centre of the area, by default the
        work area of the primary monitor."""
        x, y = centre_with_frame(place, frame)
        ax, ay, aw, ah = area or self.work_area()
        return x - (ax + aw / 2), y - (ay + ah / 2)

    def wait_until_centred(self, window, within, area=None, timeout=30.0):
        """The window's offset from the centre once it is within so many pixels of it, or
        as it stands when the time is up, for the caller to judge: the program places a
        window again once the window manager has framed it, which on a busy machine comes
        well after the window has appeared."""
        offset = self.offset_from_centre(window, area)
        deadline = time.monotonic() + timeout
        while max(map(abs, offset)) > within and time.monotonic() < deadline:
            time.sleep(0.05)
            offset = self.offset_from_centre(window, area)
        return offset

    def ask_window_manager_to_close(self, window):
        """What the title bar's close button does: a _NET_CLOSE_WINDOW request to the
        window manager, which then asks the program with WM_DELETE_WINDOW."""
        from Xlib import X, display, protocol
        connection = display.Display(self.display)
        try:
            root = connection.screen().root
            request = protocol.event.ClientMessage(
                window=connection.create_resource_object("window", window),
                client_type=connection.intern_atom("_NET_CLOSE_WINDOW"),
                data=(32, [X.CurrentTime, 2, 0, 0, 0]))
            root.send_event(request,
                            event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
            # A round trip, not a flush: the server drops what a client sent just before
            # it hung up when it sees the hang-up first.
            connection.sync()
        finally:
            connection.close()

    def close(self, window):
        """The title bar's close button; without a window manager, what one would send."""
        if self.framed:
            self.ask_window_manager_to_close(window)
            return
        from Xlib import X, display, protocol
        connection = display.Display(self.display)
        try:
            target = connection.create_resource_object("window", window)
            message = protocol.event.ClientMessage(
                window=target, client_type=connection.intern_atom("WM_PROTOCOLS"),
                data=(32, [connection.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
            target.send_event(message)
            connection.sync()
        finally:
            connection.close()

    def close_until_gone(self, window, timeout=30.0):
        """The close button, clicked again while the window stays: a window manager busy
        moving the focus drops the request (metacity, icewm and openbox do under load)."""
        self.wait_until_managed(window)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.close(window)
            try:
                self.wait_for(lambda: self.gone(window), "the window to close", timeout=3)
                return
            except AssertionError:
                pass
        raise AssertionError(f"window {window:#x} still there {timeout:g} s after its close "
                             "button was first clicked")

    def wait_until_managed(self, window):
        """A window manager acts on requests about a window only once it manages it. One
        stopped a moment, or starting beside a dozen other desktops, may take long to
        catch up."""
        if not self.framed:
            return
        try:
            self.wait_for(lambda: "Normal" in self.property(window, "WM_STATE") and
                          "_NET_FRAME_EXTENTS(CARDINAL)" in self.property(window, "_NET_FRAME_EXTENTS"),
                          "the window manager to manage the window", timeout=60)
        except AssertionError as error:
            # What was seen, for a failure that comes once in a thousand runs.
            raise AssertionError(
                f"{error}: {self.property(window, 'WM_STATE')!r}, "
                f"{self.property(window, '_NET_FRAME_EXTENTS')!r}, viewable "
                f"{self.viewable(window)}, {self.window_manager} in state "
                f"{process_state(self.window_manager_process)}") from None
        self.remember_frame(window)

    def focus(self, window, timeout=60.0):
        """Gives the window the keyboard's focus as a user does, through the window manager;
        on a bare X server, where nobody else would, directly. A window manager busy moving
        the focus drops requests under load, so it is asked again until the focus comes."""
        self.wait_until_managed(window)
        how = "windowactivate" if self.framed else "windowfocus"
        deadline = time.monotonic() + timeout
        while True:
            self.run(["xdotool", how, str(window)])
            try:
                self.wait_for(lambda: self.has_input_focus(window), "the keyboard's focus",
                              timeout=min(5.0, max(0.0, deadline - time.monotonic())))
                return
            except AssertionError:
                if time.monotonic() >= deadline:
                    raise AssertionError(f"timed out waiting for window {window:#x} to have "
                                         "the keyboard's focus") from None

    def open_box(self, main, title, press=None):
        """The box that press() opens over the main window, by default Search #1's from the
        keyboard (the puzzle has the focus, Tab goes to the button), once it is shown and
        managed and has the keyboard's focus: keys are pressed for it next, and on a busy
        machine a window manager gives it the focus a while after it manages it."""
        if press is None:
            self.focus(main)
            self.key("Tab")
            self.key("Return")
        else:
            press()
        box = self.window_named(title, exclude=(main,))
        self.wait_until_managed(box)
        self.wait_until_focused(box)
        return box

    def wait_until_focused(self, box):
        """Until the box has the keyboard's focus, as a user sees it before pressing a key
        for it: until the program or the window manager has moved the focus there, keys go
        to the window under the box, which takes none while the box is open."""
        self.wait_for(lambda: self.has_input_focus(box), "the box to have the keyboard's focus")

    def round_trip(self, window, timeout=60.0):
        """Returns once the program that owns the window has acted on every X event sent to
        it before: what it would do on them, such as opening a window, it has done. Qt
        answers _NET_WM_PING as soon as it reads it, yet hands the input it read with it to
        its widgets a moment later; it reads a second ping only on its next pass through its
        event loop, after it has acted on that input, and flushes its requests with the
        answer, so a window it made by then exists on the display."""
        from Xlib import X, display, protocol
        connection = display.Display(self.display)
        try:
            root = connection.screen().root
            # Qt sends the answer to the root window, for whoever listens there.
            root.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask)
            target = connection.create_resource_object("window", window)
            ping = connection.intern_atom("_NET_WM_PING")
            protocols = connection.intern_atom("WM_PROTOCOLS")
            deadline = time.monotonic() + timeout
            for stamp in (1, 2):
                target.send_event(protocol.event.ClientMessage(
                    window=target, client_type=protocols, data=(32, [ping, stamp, window, 0, 0])))
                connection.flush()
                while True:
                    while connection.pending_events():
                        event = connection.next_event()
                        if (event.type == X.ClientMessage and event.client_type == protocols and
                                list(event.data[1][:3]) == [ping, stamp, window]):
                            break
                    else:
                        left = deadline - time.monotonic()
                        if left <= 0:
                            raise AssertionError("timed out waiting for the program to "
                                                 f"answer a ping to {window:#x}")
                        select.select([connection.fileno()], [], [], min(left, 0.5))
                        continue
                    break
        finally:
            connection.close()

    def answers_round_trips(self):
        """Whether wait_for_window_manager can tell when this window manager has caught up."""
        return (self.framed and
                self.window_manager not in FRAME_REQUESTS_UNANSWERED)

    def wait_for_window_manager(self, timeout=60.0):
        """Returns once the window manager has handled every request and event that came to
        it before: it answers a request for the frame of a window it has never seen in turn,
        by setting the window's _NET_FRAME_EXTENTS. Twice, since some do part of their work
        in an idle moment after an event (metacity, mutter), and the second answer comes
        after that moment."""
        from Xlib import X, display, protocol
        assert self.answers_round_trips(), f"{self.window_manager} answers no round trip"
        connection = display.Display(self.display)
        try:
            root = connection.screen().root
            extents = connection.intern_atom("_NET_FRAME_EXTENTS")
            deadline = time.monotonic() + timeout
            request = connection.intern_atom("_NET_REQUEST_FRAME_EXTENTS")
            for _ in range(2):
                window = root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent,
                                            event_mask=X.PropertyChangeMask)

                def ask():
                    root.send_event(protocol.event.ClientMessage(
                        window=window, client_type=request, data=(32, [0, 0, 0, 0, 0])),
                        event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
                    connection.flush()
                ask()
                while not any(event.type == X.PropertyNotify and event.window.id == window.id and
                              event.atom == extents
                              for event in [connection.next_event()
                                            for _ in range(connection.pending_events())]):
                    left = deadline - time.monotonic()
                    if left <= 0:
                        raise AssertionError(f"timed out waiting for {self.window_manager} "
                                             "to answer a request for a frame")
                    if not select.select([connection.fileno()], [], [], min(left, 0.5))[0]:
                        # Openbox can leave a request unread until something more comes.
                        ask()
                window.destroy()
        finally:
            connection.close()

    @contextlib.contextmanager
    def window_manager_paused(self, timeout=60.0):
        """The window manager stopped, as a busy one is, for the block, and resumed however it
        ends. One that answers round trips is stopped once it has caught up, with nothing
        left to do about windows gone. Stopped in the middle of its work, a window manager
        can hold the display grabbed (kwin does as it manages and lets go of windows, openbox
        as it sets up the desktop), and nothing the test asks of the display would be
        answered until it runs again: it is let run until it has let go, and stopped again."""
        if self.answers_round_trips():
            self.wait_for_window_manager(timeout)
        process = self.window_manager_process
        deadline = time.monotonic() + timeout
        while True:
            process.send_signal(signal.SIGSTOP)
            self.wait_for(lambda: stopped(process), f"{self.window_manager} to stop")
            answered = self.ask_display()
            if answered.wait(5.0):
                break
            process.send_signal(signal.SIGCONT)
            if not answered.wait(max(0.0, deadline - time.monotonic())):
                raise AssertionError(f"{self.window_manager} held the display for over "
                                     f"{timeout:g} s")
        try:
            yield
        finally:
            process.send_signal(signal.SIGCONT)

    def ask_display(self):
        """An event set once the display has answered a new client: a grab of a client that
        does not run keeps it from answering anybody else until that client lets go."""
        from Xlib import display
        answered = threading.Event()

        def ask():
            connection = display.Display(self.display)
            connection.screen().root.get_geometry()
            connection.close()
            answered.set()
        threading.Thread(target=ask, daemon=True).start()
        return answered

    def has_input_focus(self, window):
        """Whether the keyboard's focus is in this window, where keys now go."""
        connection = self.x().connection
        focus = connection.get_input_focus().focus
        root = connection.screen().root
        while hasattr(focus, "id") and focus.id not in (window, root.id):
            focus = focus.query_tree().parent
        return getattr(focus, "id", None) == window

    def viewable(self, window):
        return self.x().viewable(window)

    def iconic(self, window):
        return "Iconic" in self.property(window, "WM_STATE")

    def repeating_hold(self):
        """Seconds a key is held for past the display's repeat delay and through twenty of
        its repeats."""
        settings = self.run(["xset", "q"], check=True).split()
        if settings[settings.index("repeat:") + 1] != "on":
            raise AssertionError("no key repeat")
        delay = int(settings[settings.index("delay:") + 1])
        rate = int(settings[settings.index("rate:") + 1])
        return delay / 1000 + 20 / rate

    def boxes_made_since(self, watch, owner, made):
        """The boxes of the owner (windows transient for it) the watch saw made after these
        windows, once the program has acted on all input sent to it so far: a box it opened
        on that input counts, though no window manager has shown it yet."""
        self.round_trip(owner)
        watch.catch_up()
        transient = f"window id # {owner:#x}"
        return [window for window in watch.made_windows() if window not in made and
                transient in self.property(window, "WM_TRANSIENT_FOR")]

    def key(self, name):
        if not self.x().key(name):
            self.run(["xdotool", "key", name], check=True)

    def screenshot(self, window, path):
        """The window with its frame, as the user sees it."""
        x, y, width, height = self.client_geometry(window)
        left, right, top, bottom = self.frame_extents(window)
        crop = f"{left + width + right}x{top + height + bottom}+{x - left}+{y - top}"
        subprocess.run(["import", "-window", "root", "-crop", crop, "+repage", path],
                       env=self.env, check=True, timeout=30)

    def gone(self, window):
        """Whether the window is off the screen, its frame too: a window manager takes the
        frame down after the window, on a busy machine tens of milliseconds later (fluxbox,
        mutter), and a click meanwhile lands on the frame, not on the window below."""
        if window in self.visible_windows():
            return False
        frame = self.remember_frame(window)
        return frame is None or not self.viewable(frame)

    def remember_frame(self, window):
        """The window's frame now, or the one last seen around it: a window manager that
        lets go of a window takes it out of the frame first."""
        frame = self.x().frame(window)
        if frame is not None:
            self.frames[window] = frame
        return self.frames.get(window)

    def child_windows(self, window):
        """The X windows shown inside this one. A Qt window draws its controls itself and
        shows none; Qt keeps only an unmapped 1x1 window there for _NET_WM_USER_TIME_WINDOW."""
        from Xlib import X
        tree = self.x().window(window).query_tree()
        return [child.id for child in tree.children
                if child.get_attributes().map_state != X.IsUnmapped]

    def watch_windows(self):
        """A WindowWatch over every top-level window made from now on."""
        return WindowWatch(self.display, framed=self.framed)


class WindowWatch:
    """Every top-level window made while it runs: the size it was made at and, each time it
    or anything around it changes, whether it is shown and where it is on the screen. Under a
    window manager (framed) a window counts as shown once it is viewable and the whole of it
    is in its frame: some map it for a moment before they have framed it or made room for it
    in the frame, before it has drawn anything."""

    def __init__(self, display_name, framed):
        self.framed = framed
        from Xlib import X, display
        self.connection = display.Display(display_name)
        self.root = self.connection.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.connection.sync()
        self.made = {}  # window id: (width, height) when it was made
        # Every window made, in order, once for each time its id was made: an id comes back
        # once the client that made it has gone.
        self.creations = []
        self.destroyed = set()
        self.seen = {}  # window id: [(seconds, viewable, (x, y, width, height))]
        self.lock = threading.Lock()
        self.stopping = False
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        from Xlib import X, error
        fileno = self.connection.fileno()
        while not self.stopping:
            if not self.connection.pending_events():
                select.select([fileno], [], [], 0.05)
                if not self.connection.pending_events():
                    continue
            event = self.connection.next_event()
            if event.type == X.CreateNotify and event.parent == self.root:
                with self.lock:
                    self.made[event.window.id] = (event.width, event.height)
                    self.creations.append(event.window.id)
                    self.destroyed.discard(event.window.id)
                # A window gone by the time the request arrives is no error of the watch.
                event.window.change_attributes(event_mask=X.StructureNotifyMask,
                                               onerror=error.CatchError())
            elif event.type == X.ReparentNotify and event.window.id in self.made:
                self.watch_frame(event.parent)
            elif event.type == X.DestroyNotify and event.window.id in self.made:
                # Asked about, it answers only with errors, and each costs a round trip.
                self.destroyed.add(event.window.id)
            self.sample(time.monotonic())

    def watch_frame(self, parent):
        """Every window between the root and one the watch follows, so that it hears of
        each of them moved or resized: inside its frame, the window stands still."""
        from Xlib import X, error
        try:
            while parent != self.root:
                parent.change_attributes(event_mask=X.SubstructureNotifyMask,
                                         onerror=error.CatchError())
                parent = parent.query_tree().parent
        except error.XError:
            pass  # the frame is gone: so is the window

    def sample(self, now):
        # One consistent view of the windows: nobody changes them between the reads.
        self.connection.grab_server()
        try:
            self.sample_all(now)
        finally:
            self.connection.ungrab_server()
            self.connection.flush()

    def sample_all(self, now):
        from Xlib import X, error
        for window in list(self.made):
            if window in self.destroyed:
                continue
            try:
                target = self.connection.create_resource_object("window", window)
                viewable = target.get_attributes().map_state == X.IsViewable
                geometry = target.get_geometry()
                if self.framed and not self.wholly_in_a_frame(target, geometry):
                    viewable = False
                origin = self.root.translate_coords(target, 0, 0)
                place = (origin.x, origin.y, geometry.width, geometry.height)
            except error.XError:
                continue
            with self.lock:
                samples = self.seen.setdefault(window, [])
                if not samples or samples[-1][1:] != (viewable, place):
                    samples.append((now, viewable, place))

    def wholly_in_a_frame(self, target, geometry):
        """Whether the window is in a frame and each window it is in holds the whole of the
        one inside it: kwin maps a new frame before it has sized the part that holds the
        window, a pixel wide at first, and the window shows nothing of itself then."""
        parent = target.query_tree().parent
        if parent == self.root:
            return False
        while parent != self.root:
            outer = parent.get_geometry()
            if geometry.x < 0 or geometry.y < 0 or \
                    geometry.x + geometry.width + 2 * geometry.border_width > outer.width or \
                    geometry.y + geometry.height + 2 * geometry.border_width > outer.height:
                return False
            target, geometry = parent, outer
            parent = target.query_tree().parent
        return True

    def made_size(self, window):
        """The size the window was made at; on a busy machine the watch can still be behind
        a window that is already shown, and catches up first."""
        with self.lock:
            size = self.made.get(window)
        if size is None:
            self.catch_up()
            with self.lock:
                size = self.made.get(window)
        return size

    def hidden_since(self, window, since):
        """Whether the window was seen not shown at some time since then."""
        with self.lock:
            return any(when >= since and not viewable
                       for when, viewable, _ in self.seen.get(window, []))

    def made_until_now(self):
        """Every window made until now, one just made too, for boxes_made_since."""
        self.catch_up()
        return self.made_windows()

    def made_windows(self):
        """The windows made so far, in the order they were made."""
        with self.lock:
            return list(self.made)

    def catch_up(self, timeout=60.0):
        """Returns once the watch has taken in everything that happened on the display until
        now: it sees a window made now only after every change before it."""
        from Xlib import X, display
        connection = display.Display(self.connection.get_display_name())
        with self.lock:
            before = len(self.creations)
        try:
            marker = connection.screen().root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent,
                                                            override_redirect=True)
            connection.sync()
            deadline = time.monotonic() + timeout
            while not self.made_since(before, marker.id):
                if time.monotonic() > deadline:
                    raise AssertionError("timed out waiting for the window watch to catch up")
                time.sleep(0.01)
            marker.destroy()
            connection.sync()
        finally:
            connection.close()

    def made_since(self, count, window):
        """Whether the window is among those made after the first so many."""
        with self.lock:
            return window in self.creations[count:]

    def shown_places(self, window, seconds):
        """Where the window was while viewable, from the first time it was, for so long."""
        with self.lock:
            samples = list(self.seen.get(window, []))
        shown = [(when, place) for when, viewable, place in samples if viewable]
        if not shown:
            return []
        first = shown[0][0]
        return [place for when, place in shown if when - first <= seconds]

    def stop(self):
        self.stopping = True
        self.thread.join(timeout=5)
        self.connection.close()


def stop_session_of(process):
    """mutter on a Wayland session asked to end, and then whatever is left of the session
    it was started in (its Xwayland, the writer's sleep): asked, it removes the lock files
    and sockets of its X displays from /tmp, which a killed one leaves behind."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            pass
    with contextlib.suppress(ProcessLookupError):
        os.killpg(process.pid, signal.SIGKILL)
    process.wait()


def process_state(process):
    """The process's state letter as /proc gives it: R running, S sleeping, T stopped..."""
    with open(f"/proc/{process.pid}/stat") as stat:
        return stat.read().rpartition(")")[2].split()[0]


def stopped(process):
    """Whether the process has taken a stop signal: it runs no further."""
    return process_state(process) in ("T", "t")


def preloaded(library):
    """The environment that loads the library into a program: a sanitizer's run time, where
    the program has one, would otherwise insist on being loaded first."""
    asan_options = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"),
                                          "verify_asan_link_order=0"]))
    return {"LD_PRELOAD": library, "ASAN_OPTIONS": asan_options}


def walk(entry):
    yield entry
    for child in entry["children"]:
        yield from walk(child)


def centre_with_frame(place, frame):
    """The centre of a window shown at place, (x, y, width, height), with its frame of
    these extents, (left, right, top, bottom)."""
    x, y, width, height = place
    left, right, top, bottom = frame
    return x - left + (left + width + right) / 2, y - top + (top + height + bottom) / 2


def centre(extents):
    x, y, width, height = extents
    return x + width // 2, y + height // 2


def run_cases():
    """Runs the script's cases: those named on its command line, or else those whose names
    hold one of the words in HALVENOR_CASES, in any case, as a test run by ctest is given no
    arguments. A choice that leaves no case to run fails: it would pass having tried
    nothing."""
    words = os.environ.get("HALVENOR_CASES", "").split()
    # unittest's -k matches a word with a wildcard in it without regard to case.
    patterns = ["*" + "".join(f"[{c.lower()}{c.upper()}]" if c.isalpha() else c for c in word)
                + "*" for word in words]
    chosen = sys.argv[1:] or [argument for pattern in patterns for argument in ("-k", pattern)]
    program = unittest.main(module="__main__", argv=[sys.argv[0], *chosen], verbosity=2,
                            exit=False)
    if program.result.testsRun == 0 and not program.result.skipped:
        sys.exit(f"no case chosen by {' '.join(chosen)!r}")
    sys.exit(not program.result.wasSuccessful())


def copy_executable(source, directory, name):
    target = os.path.join(directory, name)
    shutil.copy2(source, target)
    return target


if __name__ == "__main__":
    # The table's names, for the build to make one test of each.
    print(" ".join(WINDOW_MANAGERS))
