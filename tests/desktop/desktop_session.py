"""A throw-away X desktop for end-to-end tests: Xvfb with a window manager from the
table below, on a display number Xvfb picks itself, and helpers to drive and read it."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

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


class DesktopSession:
    def __init__(self, width=1024, height=768, extra_env=None, session_bus=False,
                 window_manager="openbox"):
        self.width, self.height = width, height
        self.window_manager = window_manager
        self.processes = []
        # Window managers write their settings under HOME; each desktop has a home of its own.
        self.home = tempfile.mkdtemp(prefix="halvenor-desktop-")
        read_end, write_end = os.pipe()
        # -displayfd: Xvfb chooses a free display and writes its number when ready.
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.processes.append(xvfb)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.stop()
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}"
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = dict(os.environ, DISPLAY=self.display, LC_ALL="C", HOME=self.home,
                        XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(self.home, ".config"))
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "XDG_SESSION_TYPE",
                     "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER"):
            self.env.pop(name, None)
        self.env.update(extra_env or {})
        command = WINDOW_MANAGERS[window_manager]
        # GNOME's and KDE's window managers want a session bus; so does the accessibility bridge.
        if session_bus or command is not None:
            self.start_session_bus()
        if command is not None:
            self.start_window_manager(command)

    def start_window_manager(self, command):
        """Starts it and waits until it manages the screen; one that cannot start fails."""
        process = self.start(command)

        def managing():
            if process.poll() is not None:
                raise AssertionError(f"{command[0]} exited with status {process.returncode}")
            check = re.search(r"window id # (0x[0-9a-f]+)",
                              self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]))
            # The check window names the window manager once it has taken the screen.
            return check and "_NET_WM_NAME" in self.run(["xprop", "-id", check.group(1),
                                                         "_NET_WM_NAME"])
        try:
            self.wait_for(managing, f"{command[0]} to manage the screen", timeout=30)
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

    def start(self, command, **kwargs):
        process = subprocess.Popen(command, env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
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

    @staticmethod
    def wait_for(condition, what, timeout=15.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = condition()
            if value:
                return value
            time.sleep(0.05)
        raise AssertionError(f"timed out waiting for {what}")

    def visible_windows(self):
        out = self.run(["xdotool", "search", "--onlyvisible", "--name", "."])
        return [int(line) for line in out.split()]

    def window_named(self, title, exclude=()):
        """The visible window whose title is exactly this, once there is one."""
        def find():
            for window in self.visible_windows():
                if window not in exclude and self.title(window) == title:
                    return window
            return None
        return self.wait_for(find, f"a window titled {title!r}")

    def title(self, window):
        out = self.run(["xprop", "-id", str(window), "_NET_WM_NAME"])
        match = re.search(r'= "(.*)"$', out.strip())
        return match.group(1) if match else None

    def property(self, window, name):
        return self.run(["xprop", "-id", str(window), name]).strip()

    def client_geometry(self, window):
        out = self.run(["xwininfo", "-id", str(window)])
        values = {key: int(value) for key, value in re.findall(
            r"(Absolute upper-left X|Absolute upper-left Y|Width|Height):\s+(-?\d+)", out)}
        return (values["Absolute upper-left X"], values["Absolute upper-left Y"],
                values["Width"], values["Height"])

    def frame_extents(self, window):
        def read():
            numbers = re.findall(r"\d+", self.property(window, "_NET_FRAME_EXTENTS"))
            return tuple(int(n) for n in numbers) if len(numbers) == 4 else None
        return self.wait_for(read, "the window manager's frame")

    def frame_centre(self, window):
        x, y, width, height = self.client_geometry(window)
        left, right, top, bottom = self.frame_extents(window)
        return (x - left + (left + width + right) / 2, y - top + (top + height + bottom) / 2)

    def click(self, window, x, y):
        self.run(["xdotool", "mousemove", "--window", str(window), str(x), str(y),
                  "click", "1"], check=True)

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
            connection.flush()
        finally:
            connection.close()

    def key(self, name):
        self.run(["xdotool", "key", name], check=True)

    def screenshot(self, window, path):
        """The window with its frame, as the user sees it."""
        x, y, width, height = self.client_geometry(window)
        left, right, top, bottom = self.frame_extents(window)
        crop = f"{left + width + right}x{top + height + bottom}+{x - left}+{y - top}"
        subprocess.run(["import", "-window", "root", "-crop", crop, "+repage", path],
                       env=self.env, check=True, timeout=30)

    def gone(self, window):
        return window not in self.visible_windows()


def copy_executable(source, directory, name):
    target = os.path.join(directory, name)
    shutil.copy2(source, target)
    return target
