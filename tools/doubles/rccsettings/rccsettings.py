"""The streaming service's remote-control text server in tests: a port of the test's own in the settings
of its data root, and the check that the service listens there.

The service takes the server's port once, at its start, from the PORT of DefaultSetting in the system
settings folder of its folder map (<data root>/defaultuser/resources/SystemSetting/
StreamControlCenterSetting.xml); the last state file, LastData.sav, is deleted at every start, and PORT
comes from the settings file even when a last state is read. Without the settings file the server takes
4325, the installed system's port, which every other test run on the machine takes as well: the second
bind fails and that run's text-server clients reach the other run's service. So every test that starts
the service writes a free port into its root first:

    port = rccsettings.give_port(rccsettings.settings_file(user), start_from=FACTORY_SETTINGS)
    ... start the service, wait for its start-up lines ...
    rccsettings.assert_listening(lines, port)   # its own port, and the bind did not fail

On a fresh root the back-end's first start copies the factory data, but only into a resources folder that
holds no file: a settings file written before that copy would stop it. Such a test starts the back-end
first, waits for its data start-up (READY_FOR_SETTINGS), then gives the port and starts the service."""

import os
import re
import sys
import tempfile
from xml.etree import ElementTree

# The frame peer beside this module: its free port is the one every test takes.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ptcpeer"))
from ptcpeer import free_port  # noqa: E402

# Under <data root>/defaultuser, as the factory folder map puts the system settings.
SETTINGS = "resources/SystemSetting/StreamControlCenterSetting.xml"
# The back-end's line once its data start-up (the factory copy of a first start included) is over.
READY_FOR_SETTINGS = r"Initialize 101: DataListManager initialize success"
LISTENING = re.compile(r"^listening port:(\d+)$")
BIND_FAILED = "[RCCError]Socket Server create failed!"

_PORT = re.compile(r'(<DefaultSetting\b[^>]*?\sPORT=")[^"]*(")')


def settings_file(user):
    """The settings file of the user folder <data root>/defaultuser."""
    return os.path.join(user, SETTINGS)


def port_of(path):
    """The PORT of DefaultSetting in a settings file, as an XML reader sees it (None without one)."""
    node = ElementTree.parse(path).getroot().find("DefaultSetting")
    return None if node is None else node.get("PORT")


def set_port(path, port, start_from=None):
    """Sets DefaultSetting PORT in the settings file at path; the rest of the file is kept byte for byte.
    A file not yet there is made from start_from (the factory's). Written beside and renamed into place,
    with the mode the file had (0600, a file with secrets, when it is new)."""
    source = path if os.path.exists(path) else start_from
    if source is None:
        raise AssertionError("no settings file at %s and none to start from" % path)
    with open(source, encoding="utf-8") as f:
        text = f.read()
    changed, count = _PORT.subn(r"\g<1>%d\g<2>" % port, text, count=1)
    if count != 1:
        raise AssertionError("%s has no DefaultSetting PORT" % source)
    mode = os.stat(path).st_mode & 0o777 if os.path.exists(path) else 0o600
    folder = os.path.dirname(path)
    os.makedirs(folder, exist_ok=True)
    # Not named as the system's own temporaries (".<name>.XXXXXX"), which its start-ups remove.
    fd, temporary = tempfile.mkstemp(prefix="port-", suffix=".part", dir=folder)
    try:
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            f.write(changed)
            f.flush()
            os.fchmod(f.fileno(), mode)
            os.fsync(f.fileno())
        os.replace(temporary, path)
    except BaseException:
        if os.path.exists(temporary):
            os.unlink(temporary)
        raise
    got = port_of(path)
    if got != str(port):
        raise AssertionError("%s reads PORT %r after writing %d" % (path, got, port))


def give_port(path, start_from=None):
    """A free loopback port written as the text server's port into the settings file at path."""
    port = free_port()
    set_port(path, port, start_from)
    return port


def assert_listening(lines, port):
    """After the service's start-up lines (a Lines reader with wait_for and seen): the text server said
    it listens at port, and its bind did not fail."""
    line = lines.wait_for(LISTENING.pattern)
    said = int(LISTENING.match(line).group(1))
    if said != port:
        raise AssertionError("the text server listens at %d, not at the settings' %d" % (said, port))
    if any(BIND_FAILED in l for l in lines.seen):
        raise AssertionError("the text server could not bind %d: %s" % (port, BIND_FAILED))
