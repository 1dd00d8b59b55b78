#!/usr/bin/python3
# A desktop notification service for tests: answers Notify on the session bus and writes each notification to
# the log named on the command line, one line each as "app|summary|body" with the body's line ends as "\n".
# A second argument makes it another kind of service:
#   markup  offers body-markup among its capabilities
#   hangs   owns its name but never answers (each call is logged as it comes, then left waiting)
#   clicks  answers, then reports a click on each notification (ActionInvoked with "default")
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
log = open(sys.argv[1], "a", encoding="utf-8")
mode = sys.argv[2] if len(sys.argv) > 2 else "answers"
INTERFACE = "org.freedesktop.Notifications"
unanswered = []


class Notifications(dbus.service.Object):
    def __init__(self, bus, path):
        super().__init__(bus, path)
        self.last = 0

    @dbus.service.method(INTERFACE, in_signature="susssasa{sv}i", out_signature="u",
                         async_callbacks=("answer", "refuse"))
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout, answer, refuse):
        log.write(f"{app}|{summary}|{body}".replace("\n", "\\n") + "\n")
        log.flush()
        if mode == "hangs":
            unanswered.append(answer)
            return
        self.last += 1
        answer(dbus.UInt32(self.last))
        if mode == "clicks":
            GLib.idle_add(self.ActionInvoked, dbus.UInt32(self.last), "default")

    @dbus.service.method(INTERFACE, out_signature="as", async_callbacks=("answer", "refuse"))
    def GetCapabilities(self, answer, refuse):
        if mode == "hangs":
            unanswered.append(answer)
            return
        answer(["body", "actions"] + (["body-markup"] if mode == "markup" else []))

    @dbus.service.method(INTERFACE, out_signature="ssss")
    def GetServerInformation(self):
        return ("test", "moltrax", "1", "1.2")

    @dbus.service.signal(INTERFACE, signature="us")
    def ActionInvoked(self, id, action):
        pass


bus = dbus.SessionBus()
name = dbus.service.BusName(INTERFACE, bus)
Notifications(bus, "/org/freedesktop/Notifications")
print("ready", flush=True)
GLib.MainLoop().run()
