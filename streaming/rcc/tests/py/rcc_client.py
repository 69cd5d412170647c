#!/usr/bin/env python3
"""An independent remote-control client: raw TCP, no telnet library. Each scenario drives the server
and exits non-zero with a message when a byte differs from what a client must see."""
import os
import socket
import sys
import time

GREETING = b"280 Streaming Control Center ready.\r\n"
OPENING = (bytes.fromhex("FFFD18FFFD20FFFD23FFFD27") + bytes.fromhex("FFFD01") +
           bytes.fromhex("FFFC01") + GREETING)
PROMPT = b"% "
TIMEOUT = 10.0


class Fail(Exception):
    pass


def check(cond, what):
    if not cond:
        raise Fail(what)


class Client:
    def __init__(self, port, timeout=TIMEOUT):
        self.timeout = timeout
        self.s = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        self.s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.buf = b""

    def fill(self):
        data = self.s.recv(4096)
        if not data:
            raise EOFError()
        self.buf += data

    def take(self, n):
        while len(self.buf) < n:
            self.fill()
        out, self.buf = self.buf[:n], self.buf[n:]
        return out

    def until(self, marker):
        """Everything up to and including marker."""
        deadline = time.monotonic() + self.timeout
        while marker not in self.buf:
            check(time.monotonic() < deadline, "no %r in %r" % (marker, self.buf))
            self.fill()
        at = self.buf.index(marker) + len(marker)
        out, self.buf = self.buf[:at], self.buf[at:]
        return out

    def opening(self):
        got = self.take(len(OPENING))
        check(got == OPENING, "opening bytes %r" % got)

    def ready(self):
        self.opening()
        check(self.take(2) == PROMPT, "first prompt")
        return self

    def send(self, data):
        self.s.sendall(data)

    def reply(self, line):
        """Sends one line and returns the reply text (without its CR LF and the prompt)."""
        self.send(line + b"\r\n")
        return self.next_reply()

    def next_reply(self):
        got = self.until(b"\r\n" + PROMPT)
        return got[:-4]

    def closed(self):
        try:
            while True:
                data = self.s.recv(4096)
                if not data:
                    return True
                self.buf += data
        except (ConnectionResetError, socket.timeout):
            return False

    def close(self):
        self.s.close()


def scenario_opening(port):
    c = Client(port)
    first = c.take(12)
    check(first == bytes.fromhex("FFFD18FFFD20FFFD23FFFD27"), "negotiation %r" % first)
    check(c.take(3) == bytes.fromhex("FFFD01"), "DO ECHO")
    check(c.take(40) == bytes.fromhex("FFFC01") + GREETING, "WONT ECHO with greeting")
    check(c.take(2) == PROMPT, "prompt")
    c.close()


def scenario_names(port):
    a = Client(port).ready()
    b = Client(port).ready()
    check(a.reply(b"USER") == b"291 DefaultUserName_0@127.0.0.1", "first name")
    check(b.reply(b"USER") == b"291 DefaultUserName_1@127.0.0.1", "second name")
    # USER with the session's own name is refused.
    got = a.reply(b"USER DefaultUserName_0")
    check(got == b"391 Already in use:DefaultUserName_0", "own name %r" % got)
    a.send(b"EX\r\n")
    check(a.until(b"\r\n" + PROMPT) == b"299 BYE\r\n" + PROMPT, "bye")
    check(a.closed(), "closed after EX")
    c = Client(port).ready()
    got = c.reply(b"user")
    check(got == b"291 DefaultUserName_2@127.0.0.1", "next-fit name %r" % got)
    b.close()
    c.close()


def scenario_limit(port):
    a = Client(port).ready()
    b = Client(port).ready()
    c = Client(port)
    c.opening()
    rest = c.take(len(b"380 Exceed the maximum sessions\r\n"))
    check(rest == b"380 Exceed the maximum sessions\r\n", "380 %r" % rest)
    check(c.closed(), "over-limit session closed")
    check(c.buf == b"", "nothing after 380: %r" % c.buf)
    check(a.reply(b"USER").startswith(b"291 "), "first session still served")
    a.close()
    b.close()


def help_lines(text):
    lines = text.split(b"\r\n")
    check(len(lines) == 35, "help has %d lines" % len(lines))
    for l in lines:
        check(l.startswith(b"        298 "), "help line %r" % l)
    check(lines[0] == b"        298 Commands: ", "first help line")
    check(lines[21] == b"        298 BUFFERTHRESHOLD[nnnn]", "line 22")
    check(lines[34] == b"        298 EXIT", "last help line")


def scenario_replies(port, own_port):
    c = Client(port).ready()
    table = [
        (b"  help  ", None),
        (b"Help x", b"381 invalid command"),
        (b"EXIT x", b"381 invalid command"),
        (b"LI 70000", b"395 Invalid port 70000. A port number is  a ranging from 1 to 65535"),
        (b"LI 0", b"395 Invalid port 0. A port number is  a ranging from 1 to 65535"),
        (b"listen x", b"395 Invalid port 0. A port number is  a ranging from 1 to 65535"),
        (b"LISTEN " + str(own_port).encode(), b"395 Already in use"),
        (b"SERVER", b'382 TODO "SERVER" NOT IMPL'),
        (b"port 5", b'382 TODO "PORT" NOT IMPL'),
        (b"system x", b'382 TODO "SYSTEM" NOT IMPL'),
        (b"RS", b"381 Invalid command, because there is no daemon process."),
        (b"BT 32", b"263 32"),
        (b"BT", b"263 32"),
        (b"BT 0", b"263 0"),
        (b"BT -5", b"363 set buffer threshold error!"),
        (b"BT abc", b"363 set buffer threshold error!"),
        (b"BT 64", b"263 64"),
        (b"UU someone", b"250 someone"),
        (b"UUSER", b"250 someone"),
        (b"UP SECRETPASS1", b"251 "),
        (b"UPASS", b"251 "),
        (b"US prog1", b"253 prog1"),
        (b"UPROG", b"253 prog1"),
        (b"UGETURL x", b"381 invalid command"),
        (b"UG x", b"381 invalid command"),
        (b"   ", b"Telnet:    : command invalid"),
    ]
    for line, want in table:
        got = c.reply(line)
        if want is None:
            help_lines(got)
        else:
            check(got == want, "%r gave %r, want %r" % (line, got, want))
    # An empty line draws a prompt at once.
    c.send(b"\r\n")
    check(c.take(2) == PROMPT, "prompt after empty line")
    c.close()


def scenario_lines(port):
    c = Client(port).ready()
    # Two lines in one write are two commands.
    c.send(b"HELP\r\nUSER\r\n")
    help_lines(c.next_reply())
    check(c.next_reply().startswith(b"291 "), "second line of the write")
    # A bare LF ends a line; so does CR NUL, which also draws an LF.
    c.send(b"USER\n")
    check(c.next_reply().startswith(b"291 "), "bare LF")
    c.send(b"USER\r\0")
    got = c.until(b"\r\n" + PROMPT)
    check(got.startswith(b"\n291 "), "CR NUL %r" % got)
    # A line over 4096 bytes is refused and the session goes on.
    c.send(b"A" * 10000 + b"\r\n")
    check(c.next_reply() == b"381 invalid command", "overlong line")
    check(c.reply(b"USER").startswith(b"291 "), "session kept after overlong line")
    # Telnet commands are answered, in one send; DEL on its own draws the erase echo.
    c.send(bytes.fromhex("FFFB01FFFD03FFFD05FFFD01FFFD18"))
    got = c.take(12)
    check(got == bytes.fromhex("FFFE01FFFB03FFFB05FFFC01"), "telnet answers %r" % got)
    c.send(b"\x7f")
    check(c.take(3) == b"\x08\x20\x08", "erase echo")
    # HELP and EXIT in one write: both answered, then the connection ends.
    c.send(b"HELP\r\nEXIT\r\n")
    help_lines(c.next_reply())
    check(c.next_reply() == b"299 BYE", "bye")
    check(c.closed(), "closed after EXIT")


def scenario_prompt_order(port):
    """Wherever a line's end falls in what the server receives, the reply comes whole and its prompt
    follows it. The server reads 100 bytes at a time, so a 100-byte line sent with its CR LF in one
    write reaches it as the text, then the line end alone."""
    c = Client(port).ready()
    c.send(b"USER" + b" " * 96 + b"\r\n")
    got = c.next_reply()
    check(got.startswith(b"291 "), "line end in a receive of its own: %r" % got)
    # A client in character mode: every keystroke in a segment of its own.
    for byte in b"USER\r\n":
        c.send(bytes([byte]))
    got = c.next_reply()
    check(got.startswith(b"291 "), "keystrokes: %r" % got)
    # An empty line right behind a command draws its prompt after the command's reply, and the
    # refusal of a line that is no command waits its turn too.
    c.send(b"HELP" + b" " * 94 + b"\r\n" + b"\r\n")
    help_lines(c.next_reply())
    check(c.take(2) == PROMPT, "prompt of the empty line after the reply")
    c.send(b"USER" + b" " * 94 + b"\r\n" + b"   \r\n")
    got = c.next_reply()
    check(got.startswith(b"291 "), "command before a refused line: %r" % got)
    got = c.next_reply()
    check(got == b"Telnet:    : command invalid", "refusal in turn: %r" % got)
    check(c.reply(b"USER").startswith(b"291 "), "nothing left over")
    c.close()


def scenario_one_user(port):
    c = Client(port).ready()
    check(c.reply(b"USER").startswith(b"291 "), "user")
    c.close()


def scenario_streaming(port, own_port, save_to):
    c = Client(port).ready()
    save_to = save_to.encode()
    rate334 = (b"334 Invalid Video frame rate (Frame Rate should be the one in the range: "
               b"5, 10, 15, 20, 25, 29.97, 30)")
    rate335 = (b"335 Invalid Video current frame rate (Frame Rate should be the one in the range: "
               b"5, 10, 15, 20, 25, 29.97, 30)")
    table = [
        (b"vwidth 1280", b"236  1280"),
        (b"VWIDTH", b"236 1280"),
        (b"VRATE 29.9", rate334 + b" 29.9"),
        (b"VRATE 30.03", b"234  30.03"),
        (b"VRATE 25", b"234  25"),
        (b"VCRATE 30", rate335 + b" 30"),
        (b"VRATE 30", b"234  30"),
        (b"ABITRATE 18", b"322 Invalid Audio bitrate 18"),
        (b"ABITRATE 384", b"322 Invalid Audio bitrate 384"),
        (b"VVRATE 8", b"338 Unknown vv mode: 8"),
        (b"VVR abc", b"381 invalid command"),
        (b"PU begin", b"381 invalid command"),
        (b"PU", b"201 PUBLISHER STOPPING"),
        (b"PUBLISHER STOP", b"201 PUBLISHER STOPPING"),
        (b"CAPTURE STOP", b"205 CAPTURE STOPPING"),
        (b"PUBLISHER START", b"305 CAPTURE STOPPING"),
        (b"SA", b"381 invalid command"),
        (b"SAVE", b"393 no parameter."),
        (b"LOAD", b"394 no parameter."),
        (b"SAVE /etc/x", b"393 Can't open file: /etc/x"),
        (b"VESPEED 5", b"381 invalid command"),
        (b"NOSUCH", b"381 invalid command"),
        (b"URL rtmp://127.0.0.1/live/SECRETKEY123", b"211  rtmp://127.0.0.1/live/SECRETKEY123"),
        (b"URL", b"211 rtmp://127.0.0.1/live/SECRETKEY123"),
        (b"SAVE " + save_to, b"293 " + save_to),
        (b"LOAD " + save_to, b"294 " + save_to),
    ]
    for line, want in table:
        got = c.reply(line)
        check(got == want, "%r gave %r, want %r" % (line, got, want))
    got = c.reply(b"LIST")
    lines = got.split(b"\r\n")
    check(len(lines) == 26, "LIST has %d lines" % len(lines))
    check(lines[0] == b"292 CAPTURE\tSTOP", "first LIST line %r" % lines[0])
    check(lines[3] == b"292 URL\t\trtmp://127.0.0.1/live/SECRETKEY123", "URL line %r" % lines[3])
    check(lines[10] == b"292 UPASS\t", "UPASS line %r" % lines[10])
    check(lines[25] == b"292 LISTEN\t%d\r" % own_port, "last LIST line %r" % lines[25])
    c.close()


def scenario_livevideo(port):
    c = Client(port).ready()
    table = [
        (b"UU u", b"250 u"),
        (b"UP p", b"251 "),
        (b"UG", "252 a}b\n252 ch\u00e9\n252 idx".encode()),
        (b"US ch\xc3\xa9", b"253 ch\xc3\xa9"),
        (b"UGETURL", b"254 rtmp://127.0.0.1/live/abc"),
        (b"URL", b"211 rtmp://127.0.0.1/live/abc"),
    ]
    for line, want in table:
        got = c.reply(line)
        check(got == want, "%r gave %r, want %r" % (line, got, want))
    c.close()


def scenario_livevideo_silent(port, wait_ms):
    """A service that never answers: UGETPROG gives the connection failure once the client's
    operation limit has passed, so this client waits longer than that limit."""
    c = Client(port, timeout=wait_ms / 1000.0).ready()
    check(c.reply(b"UU u") == b"250 u", "user")
    check(c.reply(b"UP p") == b"251 ", "password")
    got = c.reply(b"UG")
    check(got == b"352 Connection failure", "UG gave %r" % got)
    # The command thread is free again.
    check(c.reply(b"UUSER") == b"250 u", "session after the failure")
    c.close()


def scenario_silent(port, lines):
    """A session that sends `lines` HELP and LIST lines, one per segment, and never reads its replies
    (receive window 1 KiB): fresh sessions are still greeted and answered within 2 s each, while its
    backlog is being worked off, and the silent session is closed by the server."""
    import threading
    silent = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    silent.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 1024)
    silent.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    silent.settimeout(TIMEOUT)
    silent.connect(("127.0.0.1", port))
    sent = [0]

    def pour():
        try:
            for i in range(lines):
                silent.send(b"HELP\r\n" if i % 2 == 0 else b"LIST\r\n")
                sent[0] += 1
                time.sleep(0.0002)
        except OSError:
            pass  # the server gave the session up

    pourer = threading.Thread(target=pour, daemon=True)
    pourer.start()
    time.sleep(0.5)
    # While it pours (and once its replies no longer fit), every fresh session is greeted and answered.
    for round_ in range(4):
        start = time.monotonic()
        c = Client(port, timeout=2.0)
        try:
            c.ready()
            got = c.reply(b"CONNECTIONS")
        except socket.timeout:
            raise Fail("round %d: no greeting or no CONNECTIONS reply within 2 s (%d silent lines sent)"
                       % (round_, sent[0]))
        took = time.monotonic() - start
        check(got.startswith(b"290 "), "CONNECTIONS gave %r" % got)
        check(took < 2.0, "round %d took %.2f s" % (round_, took))
        c.close()
        time.sleep(0.5)
    pourer.join(30)
    check(not pourer.is_alive(), "the silent session still takes lines after 30 s")
    check(sent[0] > 100, "only %d lines went out" % sent[0])
    # The silent session itself is given up: its socket ends without it ever reading.
    silent.settimeout(TIMEOUT)
    end = time.monotonic() + TIMEOUT
    closed = False
    try:
        while time.monotonic() < end:
            if not silent.recv(65536):
                closed = True
                break
    except (ConnectionResetError, socket.timeout):
        closed = True
    check(closed, "the silent session was never closed")
    silent.close()


def scenario_foreign(port):
    """Connects as another uid: the server closes at once and sends nothing."""
    pid = os.fork()
    if pid == 0:
        try:
            os.setgid(65534)
            os.setuid(65534)
            s = socket.create_connection(("127.0.0.1", port), timeout=TIMEOUT)
            data = b""
            while True:
                chunk = s.recv(4096)
                if not chunk:
                    break
                data += chunk
            os._exit(0 if data == b"" else 3)
        except ConnectionResetError:
            os._exit(0)
        except Exception:
            os._exit(4)
    _, status = os.waitpid(pid, 0)
    check(os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0, "foreign uid served (status %d)" % status)


def scenario_send(port, *lines):
    """One session: each argument a line; prints each reply, one a line, for the caller to judge."""
    c = Client(port).ready()
    for line in lines:
        print(c.reply(str(line).encode()).decode("utf-8", "replace"), flush=True)
    c.close()


def main():
    name, port = sys.argv[1], int(sys.argv[2])
    extra = [int(a) if a.isdigit() else a for a in sys.argv[3:]]
    try:
        globals()["scenario_" + name](port, *extra)
    except (Fail, EOFError, OSError) as e:
        print("FAIL %s: %r" % (name, e), file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
