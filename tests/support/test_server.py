#!/usr/bin/env python3
"""HTTP and HTTPS servers for the transfer tests, on the loopback interface only.

  test_server.py run [options] -- COMMAND...   start the servers, run COMMAND
                                               with their ports in its
                                               environment, stop them, exit
                                               with COMMAND's status
  test_server.py serve [options]               serve until interrupted

Servers (each on 127.0.0.1, and on ::1 with the same port when it has one;
--address puts them on another loopback address):
  http       plain HTTP                          LANQI_TEST_HTTP_PORT
  https      TLS with the test CA's certificate  LANQI_TEST_HTTPS_PORT
  untrusted  TLS with a certificate of a CA that no store trusts
                                                 LANQI_TEST_UNTRUSTED_PORT
  proxy      forwarding HTTP proxy to the loopback servers
                                                 LANQI_TEST_PROXY_PORT
LANQI_TEST_SERVER_STATE names the state folder (below).

Paths (the query is ignored, so "?skq=..." suffixes do not matter). Bodies are
a fixed byte pattern: byte i is PATTERN[i % len(PATTERN)], see pattern_bytes.
  /file/SIZE                     200 with Content-Length and an ETag; the
                                 part asked for by "Range: bytes=N-" or
                                 "bytes=N-M" (206) unless an If-Range names
                                 another ETag
  /lowercase-length/SIZE         200, header written "content-length"
  /chunked/SIZE                  200, chunked, no Content-Length
  /gzip/SIZE                     200, gzip-encoded when the client accepts it
  /status/CODE[/SIZE]            that status with a body of SIZE bytes (no
                                 Location: /status/302 is a redirect to nowhere)
  /page/CODE                     that status with a small HTML page (text/html)
  /redirect/N/REST               302 to /redirect/N-1/REST; N = 0 serves /REST
  /to/SERVER/REST                302 to the absolute URL of /REST on SERVER
                                 (http: http://localhost:PORT, https or
                                 untrusted: https://localhost:PORT)
  /drop/SIZE/SENT                declares SIZE, sends SENT bytes, resets
  /drop-for/KINDS/SIZE/SENT      the same for the client kinds in the comma
                                 list KINDS; /file/SIZE for the others
                                 (the cut bodies carry /file/SIZE's ETag)
  /short/SIZE/SENT               declares SIZE, sends SENT bytes, closes in
                                 order (no reset: the client sees a clean end)
  /short-for/KINDS/SIZE/SENT     the same for the client kinds in KINDS;
                                 /file/SIZE for the others
  /drip/SIZE/CHUNK/MS            declares SIZE, sends CHUNK bytes every MS ms
  /stall/SIZE/SENT               declares SIZE, sends SENT bytes, then nothing,
                                 keeping the connection open (up to 600 s)
  /long/SIZE/EXTRA               /file/SIZE, but every body is EXTRA bytes
                                 longer than announced: a whole one past its
                                 Content-Length (then the connection closes,
                                 as the answer says),
                                 a part past its Content-Range (with a
                                 Content-Length that counts them)
  /paced/CHUNK/MS/REST           the file REST below --docroot, CHUNK bytes
                                 every MS ms (a download that can be watched)
  /only/KINDS/REST               503 unless the client kind is in the comma
                                 list KINDS, else /REST
  /challenge/REST                401 asking for Windows credentials (NTLM,
                                 Negotiate) unless the request carries an
                                 Authorization header, then /REST
  /reply/NAME                    200 with the bytes of STATE/replies/NAME
  /                              as /reply/report (the report endpoint is a
                                 bare scheme and host)
  anything else                  a file below --docroot (each segment of the
                                 path percent-decoded as UTF-8 on its own;
                                 an encoded "/" finds nothing), with an ETag and a
                                 Last-Modified, and the part asked for by
                                 "Range: bytes=N-" or "bytes=N-M" (206) unless
                                 an If-Range names neither; where there is none
                                 but NAME.alias is, the server path written
                                 in it (e.g. /drip/40000000/65536/100), so a
                                 plain file name can lead to any of the
                                 above; else 404
POST is answered like GET; its body is kept in STATE/bodies/SEQ.bin.

With --decode-reports the servers also act as the report server: every POST
body is decoded as an install report (report_decoder.py) into
STATE/reports/SEQ.txt and SEQ.json (or SEQ.error with the reason when it is
no report), and a POST to / without STATE/replies/report is answered as the
real server answers: a reply with return code 0, or 400 when the body is no
install report. In serve mode each decoded report is also printed.

Client kinds, from the User-Agent: "curl" (none, or curl/...), "winhttp"
("A WinHTTP Example Program/1.0"), "client" ("WinHttpClient"), "moniker"
(anything else).

State folder:
  requests.log   one line per event: "SEQ SERVER accept", "SEQ SERVER refused",
                 "SEQ SERVER KIND METHOD PATH BODYLEN [gzip] [type=CONTENT-TYPE]
                 [range=N-[M]] [auth=SCHEME]" (type= for POST only; auth= the
                 scheme of an Authorization header),
                 "SEQ proxy carried METHOD URL [type=CONTENT-TYPE]"
                 (a target that cannot be reached is answered with 502),
                 "SEQ proxy 407 METHOD TARGET" (proxy-auth)
  times.log      "SEQ SECONDS" for each event of requests.log: the server's
                 monotonic clock when it was recorded
  hold           while this file exists, requests for files below --docroot
                 wait (an update.cfg that arrives when the test says so)
  fault          faults for the next bodies of .zip files below --docroot
                 and of /file/SIZE, one line each; a request takes (and
                 removes) the first line that concerns the part it is sent:
                   "stall N"    the body that holds byte N is sent up to
                                it, then nothing, the connection kept open
                                (up to 600 s)
                   "drop N [NEW]" the body that holds byte N is sent up to
                                it, the file replaced by the file NEW when
                                given (docroot files), the connection reset
                   "corrupt"    the body that holds the file's middle byte
                                has it changed
                   "whole [N]"  the next request for a part (the part that
                                holds byte N) is answered 200 with the whole
                                file, as by a server that ignores ranges
                 "part " before a line keeps it for a request for a part
                 with an end ("Range: bytes=N-M"), e.g. "part drop 1500000"
  link           the link's conditions, one per line, read for each body
                 (the command line's --rate-per-connection and --rate-total
                 apply while there is no such file):
                   "per-connection N"  each connection sends at most N
                                       bytes/s
                   "total N"           all connections together send at most
                                       N bytes/s (one bucket for the server)
                   "latency MS"        every answer waits MS ms before its
                                       headers (a round trip's delay)
  connections.log "CONN SEQ PATH STATUS FIRST SENT START END" for each body
                 of a .zip file below --docroot and of /file/SIZE: CONN is
                 the sequence number of the connection's accept event, START
                 and END the server's monotonic clock as the body began and
                 ended (which connections carried which part, and when)
  sent.log       "SEQ PATH STATUS FIRST SENT" for each body of a file below
                 --docroot: the bytes that left from offset FIRST
  proxy-auth     while this file exists the proxy answers 407 (credentials
                 wanted) to every request and CONNECT
  refuse         write a number N: the next N connections to any server are
                 reset as soon as they are accepted
  replies/NAME   bytes served by /reply/NAME
  bodies/        request bodies
  reports/       decoded reports (--decode-reports)
"""

import argparse
import email.utils
import gzip
import json
import http.client
import http.server
import os
import select
import shutil
import signal
import socket
import socketserver
import ssl
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

import report_decoder

STALL_LIMIT_SECONDS = 600

PATTERN_PERIOD = 65521  # prime, so no power-of-two offset lines up with it
PATTERN = bytes(((i * 131) + (i // 251)) & 0xFF for i in range(PATTERN_PERIOD))


def pattern_bytes(offset, size):
    """The body bytes [offset, offset + size)."""
    out = bytearray()
    pos = offset % PATTERN_PERIOD
    while len(out) < size:
        take = min(PATTERN_PERIOD - pos, size - len(out))
        out += PATTERN[pos:pos + take]
        pos = 0
    return bytes(out)


def pattern_etag(size):
    """The validator of the pattern paths: the same bytes for the same size."""
    return '"pattern-%d"' % size


class TokenBucket:
    """Bytes per second for whoever takes from it, shared by any number of
    threads: each take reserves the next free stretch of time and sleeps
    until its bytes may leave. After a pause, up to BURST_SECONDS of bytes
    go at once."""

    BURST_SECONDS = 0.02

    def __init__(self, rate):
        self.rate = rate
        self.lock = threading.Lock()
        self.free_at = time.monotonic()

    def take(self, count):
        with self.lock:
            now = time.monotonic()
            start = max(self.free_at, now - self.BURST_SECONDS)
            self.free_at = start + count / self.rate
            delay = self.free_at - now - self.BURST_SECONDS
        if delay > 0:
            time.sleep(delay)


PACED_PIECE = 64 * 1024


def client_kind(user_agent):
    if not user_agent or user_agent.startswith("curl/"):
        return "curl"
    if user_agent == "A WinHTTP Example Program/1.0":
        return "winhttp"
    if user_agent == "WinHttpClient":
        return "client"
    return "moniker"


class State:
    """The folder shared with the test program, and the event log."""

    def __init__(self, folder):
        self.folder = folder
        os.makedirs(os.path.join(folder, "bodies"), exist_ok=True)
        os.makedirs(os.path.join(folder, "replies"), exist_ok=True)
        self.lock = threading.Lock()
        self.seq = 0
        self.ports = {}  # server name -> port, once all are started
        self.default_link = (0, 0)  # the command line's (per connection, total), bytes/s; 0: no cap
        self.total_bucket = None
        self.accepted = {}  # id of an accepted socket -> the seq of its accept event
        self.log_path = os.path.join(folder, "requests.log")
        self.times_path = os.path.join(folder, "times.log")
        open(self.log_path, "ab").close()
        open(self.times_path, "ab").close()

    def record(self, text, body=None):
        """Logs an event; returns its sequence number."""
        now = time.monotonic()
        with self.lock:
            self.seq += 1
            with open(self.times_path, "a", encoding="ascii") as f:
                f.write("%d %.6f\n" % (self.seq, now))
            if body is not None:
                with open(os.path.join(self.folder, "bodies", "%d.bin" % self.seq), "wb") as f:
                    f.write(body)
            with open(self.log_path, "a", encoding="utf-8") as f:
                f.write("%d %s\n" % (self.seq, text))
            return self.seq

    def file_report(self, seq, body, echo):
        """Decodes a POST body into reports/; True when it is an install report."""
        folder = os.path.join(self.folder, "reports")
        os.makedirs(folder, exist_ok=True)
        try:
            report = report_decoder.decode_install_report(body)
        except report_decoder.DecodeError as e:
            with open(os.path.join(folder, "%d.error" % seq), "w", encoding="utf-8") as f:
                f.write("no install report: %s\n%s\n" % (e, body.hex(" ")))
            return False
        text = report_decoder.format_report(report)
        with open(os.path.join(folder, "%d.json" % seq), "w", encoding="utf-8") as f:
            json.dump(report, f, ensure_ascii=False, indent=2)
        with open(os.path.join(folder, "%d.txt" % seq), "w", encoding="utf-8") as f:
            f.write(text)
        if echo:
            with self.lock:
                sys.stdout.write("report %d\n%s" % (seq, text))
                sys.stdout.flush()
        return True

    def take_fault(self, first, end, size, ranged, bounded=False):
        """The first fault line that concerns the body of bytes [first, end) of a
        file of size bytes (asked for as a part when ranged, one with an end
        when bounded), as its words (the line is removed); None when there is
        none."""
        def concerns(words):
            if words[0] == "part":  # only a request for a part with an end
                return bounded and concerns(words[1:])
            if words[0] in ("stall", "drop"):
                return first <= int(words[1]) < end
            if words[0] == "corrupt":
                return first <= size // 2 < end
            return words[0] == "whole" and ranged and (len(words) < 2 or first <= int(words[1]) < end)
        path = os.path.join(self.folder, "fault")
        with self.lock:
            try:
                with open(path, encoding="utf-8") as f:
                    lines = [line.split() for line in f.read().splitlines() if line.strip()]
            except OSError:
                return None
            for i, words in enumerate(lines):
                if concerns(words):
                    rest = lines[:i] + lines[i + 1:]
                    if rest:
                        with open(path, "w", encoding="utf-8") as f:
                            f.write("".join(" ".join(w) + "\n" for w in rest))
                    else:
                        os.unlink(path)
                    return words[1:] if words[0] == "part" else words
            return None

    def record_sent(self, seq, path, status, first, sent):
        with self.lock:
            with open(os.path.join(self.folder, "sent.log"), "a", encoding="utf-8") as f:
                f.write("%d %s %d %d %d\n" % (seq, path, status, first, sent))

    def record_connection_body(self, conn, seq, path, status, first, sent, began):
        with self.lock:
            with open(os.path.join(self.folder, "connections.log"), "a", encoding="utf-8") as f:
                f.write("%d %d %s %d %d %d %.6f %.6f\n" % (conn, seq, path, status, first, sent, began,
                                                           time.monotonic()))

    def link_words(self):
        """STATE/link as {condition: number}; None when there is no such file."""
        try:
            with open(os.path.join(self.folder, "link"), encoding="ascii") as f:
                return {k: int(v) for k, v in (line.split()[:2] for line in f if len(line.split()) >= 2)}
        except OSError:
            return None
        except ValueError:
            return {}

    def latency(self):
        """Seconds every answer waits before its headers."""
        words = self.link_words()
        return (words or {}).get("latency", 0) / 1000.0

    def link(self):
        """(per connection, total) in bytes/s, 0 for no cap: STATE/link, else the command line's."""
        words = self.link_words()
        if words is None:
            per_connection, total = self.default_link
        else:
            per_connection, total = words.get("per-connection", 0), words.get("total", 0)
        with self.lock:
            if total <= 0:
                self.total_bucket = None
            elif self.total_bucket is None or self.total_bucket.rate != total:
                self.total_bucket = TokenBucket(total)
            return per_connection, self.total_bucket

    def note_accept(self, request, seq):
        with self.lock:
            self.accepted[id(request)] = seq

    def take_accept(self, request):
        with self.lock:
            return self.accepted.pop(id(request), 0)

    def take_refusal(self):
        """True when the connection just accepted is to be reset."""
        path = os.path.join(self.folder, "refuse")
        with self.lock:
            try:
                with open(path, encoding="ascii") as f:
                    left = int(f.read().strip() or "0")
            except (OSError, ValueError):
                return False
            if left <= 0:
                return False
            with open(path, "w", encoding="ascii") as f:
                f.write(str(left - 1))
            return True


def docroot_relative(path):
    """The file below the docroot that a URL path names: each segment
    percent-decoded as UTF-8 on its own ("%2B" is "+", and "+" stays "+"), so
    that an encoded "/" is part of a name, which no file has; None then, and
    for bytes that are no UTF-8."""
    names = []
    for segment in path.split("/"):
        try:
            name = urllib.parse.unquote(segment, errors="strict")
        except UnicodeDecodeError:
            return None
        if "/" in name or "\0" in name:
            return None
        if name:
            names.append(name)
    return os.path.join(*names) if names else ""


def asked_part(handler, size, validators):
    """(first, end) of the single part "Range: bytes=N-" or "bytes=N-M" asks for
    (end clipped to size), when an If-Range names one of validators or none;
    None for a whole body."""
    wanted = handler.headers.get("Range") or ""
    if not wanted.startswith("bytes=") or handler.headers.get("If-Range") not in (None,) + tuple(validators):
        return None
    first_text, dash, last_text = wanted[6:].partition("-")
    if not dash or not first_text.isdigit() or not (last_text == "" or last_text.isdigit()):
        return None
    first = int(first_text)
    end = size if last_text == "" else min(size, int(last_text) + 1)
    if last_text and end <= first and first < size:
        return None  # last before first: not a range the server answers
    return first, end


def reset_connection(sock):
    """Closes with a TCP reset instead of an orderly end."""
    try:
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    except OSError:
        pass
    sock.close()


class ScenarioHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "LanQiTestServer"
    sys_version = ""

    def log_message(self, fmt, *args):  # quiet: the state log is the record
        pass

    # -- plumbing ---------------------------------------------------------
    def setup(self):
        self.conn = self.server.state.take_accept(self.request)
        self.link_bucket = None  # this connection's, while its cap holds
        if self.server.tls_context is not None:
            self.request.settimeout(30)
            try:
                self.request = self.server.tls_context.wrap_socket(self.request, server_side=True)
            except (ssl.SSLError, OSError) as e:
                self.server.state.record("%s handshake-failed %s" % (self.server.name, type(e).__name__))
                raise
        super().setup()

    def read_body(self):
        length = self.headers.get("Content-Length")
        if length is not None:
            return self.rfile.read(int(length))
        if "chunked" in (self.headers.get("Transfer-Encoding") or "").lower():
            body = bytearray()
            while True:
                size = int(self.rfile.readline().split(b";")[0].strip() or b"0", 16)
                if size == 0:
                    self.rfile.readline()
                    return bytes(body)
                body += self.rfile.read(size)
                self.rfile.readline()
        return b""

    def send_body(self, status, body, extra_headers=(), length_header="Content-Length"):
        self.send_response(status)
        self.send_header(length_header, str(len(body)))
        for name, value in extra_headers:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.write_paced(body)

    def link_caps(self):
        """This connection's bucket and the server's, each None when uncapped."""
        per_connection, total = self.server.state.link()
        if per_connection <= 0:
            self.link_bucket = None
        elif self.link_bucket is None or self.link_bucket.rate != per_connection:
            self.link_bucket = TokenBucket(per_connection)
        return self.link_bucket, total

    def write_paced(self, data, sent=None):
        """Writes a body under the link's conditions; sent (a one-item list),
        when given, counts the bytes that left, also when a write fails."""
        own, shared = self.link_caps()
        if own is None and shared is None:
            self.wfile.write(data)
            if sent is not None:
                sent[0] += len(data)
            return
        view = memoryview(data)
        for at in range(0, len(view), PACED_PIECE):
            piece = view[at:at + PACED_PIECE]
            if own is not None:
                own.take(len(piece))
            if shared is not None:
                shared.take(len(piece))
            self.wfile.write(piece)
            self.wfile.flush()
            if sent is not None:
                sent[0] += len(piece)

    def do_GET(self):
        self.handle_scenario(b"")

    def do_POST(self):
        self.handle_scenario(self.read_body())

    # -- scenarios --------------------------------------------------------
    def handle_scenario(self, body):
        kind = client_kind(self.headers.get("User-Agent"))
        path = urllib.parse.urlsplit(self.path).path
        accepts_gzip = "gzip" in (self.headers.get("Accept-Encoding") or "")
        note = " gzip" if path.startswith("/gzip/") and accepts_gzip else ""
        if self.command == "POST":
            note += " type=%s" % (self.headers.get("Content-Type") or "")
        if (self.headers.get("Range") or "").startswith("bytes="):
            note += " range=%s" % self.headers.get("Range")[6:]
        if self.headers.get("Authorization"):
            note += " auth=%s" % self.headers.get("Authorization").split(" ")[0]
        seq = self.server.state.record(
            "%s %s %s %s %d%s" % (self.server.name, kind, self.command, self.path, len(body), note),
            body if self.command == "POST" else None)
        self.seq = seq
        self.is_report = None  # None: not decoded; else whether the body is an install report
        if self.command == "POST" and self.server.reports is not None:
            self.is_report = self.server.state.file_report(seq, body, self.server.reports == "echo")
        delay = self.server.state.latency()
        if delay > 0:
            time.sleep(delay)
        try:
            self.serve_path(path, kind, accepts_gzip)
        except (ValueError, IndexError, KeyError):
            self.send_body(400, b"bad scenario path")

    def serve_path(self, path, kind, accepts_gzip):
        parts = [p for p in path.split("/") if p]
        head = parts[0] if parts else ""
        args = parts[1:]
        if head == "only":
            if kind not in args[0].split(","):
                self.send_body(503, b"not for " + kind.encode())
                return
            self.serve_path("/" + "/".join(args[1:]), kind, accepts_gzip)
        elif head == "challenge":
            if not self.headers.get("Authorization"):
                self.send_body(401, b"credentials wanted",
                               [("WWW-Authenticate", "Negotiate"), ("WWW-Authenticate", "NTLM")])
                return
            self.serve_path("/" + "/".join(args), kind, accepts_gzip)
        elif head == "redirect":
            left = int(args[0])
            rest = "/".join(args[1:])
            if left <= 0:
                self.serve_path("/" + rest, kind, accepts_gzip)
            else:
                self.send_body(302, b"", [("Location", "/redirect/%d/%s" % (left - 1, rest))])
        elif head == "to":
            scheme = "http" if args[0] == "http" else "https"
            location = "%s://localhost:%d/%s" % (scheme, self.server.state.ports[args[0]], "/".join(args[1:]))
            self.send_body(302, b"", [("Location", location)])
        elif head == "file":
            self.send_pattern_file(int(args[0]))
        elif head == "lowercase-length":
            self.send_body(200, pattern_bytes(0, int(args[0])), length_header="content-length")
        elif head == "status":
            size = int(args[1]) if len(args) > 1 else 0
            self.send_body(int(args[0]), pattern_bytes(0, size))
        elif head == "page":
            page = b"<html><head><title>%s</title></head><body><h1>%s</h1></body></html>\n" % (
                args[0].encode(), args[0].encode())
            self.send_body(int(args[0]), page, [("Content-Type", "text/html")])
        elif head == "gzip":
            plain = pattern_bytes(0, int(args[0]))
            if accepts_gzip:
                self.send_body(200, gzip.compress(plain), [("Content-Encoding", "gzip")])
            else:
                self.send_body(200, plain)
        elif head == "chunked":
            self.send_chunked(pattern_bytes(0, int(args[0])))
        elif head in ("drop", "short"):
            self.send_cut_short(head == "drop", int(args[0]), int(args[1]))
        elif head in ("drop-for", "short-for"):
            if kind in args[0].split(","):
                self.send_cut_short(head == "drop-for", int(args[1]), int(args[2]))
            else:
                self.send_pattern_file(int(args[1]))
        elif head == "drip":
            self.send_dripping(int(args[0]), int(args[1]), int(args[2]))
        elif head == "stall":
            self.send_response(200)
            self.send_header("Content-Length", args[0])
            self.end_headers()
            self.wfile.write(pattern_bytes(0, int(args[1])))
            self.wfile.flush()
            self.hold_open()
        elif head == "long":
            self.send_pattern_file(int(args[0]), int(args[1]))
        elif head == "paced":
            self.send_docroot_file("/" + "/".join(args[2:]), (int(args[0]), int(args[1])))
        elif head == "reply":
            self.send_reply(args[0])
        elif head == "":
            self.send_report_reply()
        else:
            self.send_docroot_file(path)

    def send_chunked(self, body):
        self.send_response(200)
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        step = 4096
        for start in range(0, len(body), step):
            piece = body[start:start + step]
            self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
        self.wfile.write(b"0\r\n\r\n")

    def send_pattern_file(self, size, extra=0):
        """The pattern as a file of size bytes: the part a Range asks for when its If-Range holds.
        extra: bytes sent past what the answer announces."""
        etag = pattern_etag(size)
        part = asked_part(self, size, (etag,))
        if part and part[0] >= size:
            self.send_body(416, b"", [("Content-Range", "bytes */%d" % size)])
        elif not extra:
            self.send_faulty_body(self.path_only(), size, etag, part, lambda first, count: pattern_bytes(first, count))
        elif part:
            first, end = part
            self.send_body(206, pattern_bytes(first, end - first + extra),
                           [("ETag", etag), ("Content-Range", "bytes %d-%d/%d" % (first, end - 1, size))])
        else:
            # Said so: the clients keep no connection that holds the excess
            # for their next request.
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.send_header("ETag", etag)
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(pattern_bytes(0, size + extra))
            self.wfile.flush()
            self.close_connection = True

    def path_only(self):
        return urllib.parse.urlsplit(self.path).path

    def send_faulty_body(self, path, size, etag, part, read, headers=(), replaced=None, file=None, faults=True):
        """A file of size bytes (read(first, count) gives its bytes), whole or the
        part asked for, under the fault that concerns it (when faults apply);
        logged in connections.log (and by the caller in sent.log: returns
        status, first, sent). replaced: where "drop N NEW" puts NEW, for a
        docroot file; file: the open file, sent by the kernel when nothing
        stands in the way."""
        first, end = part or (0, size)
        bounded = (self.headers.get("Range") or "").split("-")[-1].strip().isdigit()
        fault = self.server.state.take_fault(first, end, size, part is not None, bounded) if faults else None
        if fault and fault[0] == "whole":
            first, end, part = 0, size, None
        status = 206 if part else 200
        self.send_response(status)
        self.send_header("Content-Length", str(end - first))
        self.send_header("ETag", etag)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Accept-Ranges", "bytes")
        if part:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (first, end - 1, size))
        self.end_headers()
        self.wfile.flush()
        began = time.monotonic()
        stop = end
        if fault and fault[0] in ("stall", "drop"):
            stop = max(first, min(end, int(fault[1])))
        count = [0]
        try:
            if file is not None and not fault and self.server.tls_context is None and self.link_caps() == (None, None):
                count[0] = self.connection.sendfile(file, first, end - first)
            while first + count[0] < stop:
                at = first + count[0]
                piece = read(at, min(1 << 20, stop - at))
                if not piece:
                    break
                if fault and fault[0] == "corrupt" and at <= size // 2 < at + len(piece):
                    middle = size // 2 - at
                    piece = piece[:middle] + bytes([piece[middle] ^ 0xFF]) + piece[middle + 1:]
                self.write_paced(piece, count)
            self.wfile.flush()
        except OSError:
            self.close_connection = True
        sent = count[0]
        self.server.state.record_connection_body(self.conn, self.seq, path, status, first, sent, began)
        if fault and fault[0] == "stall":
            self.hold_open()
        elif fault and fault[0] == "drop":
            if len(fault) > 2 and replaced:
                os.replace(fault[2], replaced)
            self.close_connection = True
            time.sleep(0.2)  # let the bytes leave before the reset
            reset_connection(self.connection)
        return status, first, sent

    def send_cut_short(self, reset, size, sent):
        """Declares size, sends sent bytes, then resets or closes in order."""
        self.send_response(200)
        self.send_header("Content-Length", str(size))
        self.send_header("ETag", pattern_etag(size))
        self.end_headers()
        self.wfile.write(pattern_bytes(0, sent))
        self.wfile.flush()
        self.close_connection = True
        if reset:
            time.sleep(0.2)  # let the bytes leave before the reset
            reset_connection(self.connection)

    def send_dripping(self, size, chunk, interval_ms):
        self.send_response(200)
        self.send_header("Content-Length", str(size))
        self.end_headers()
        sent = 0
        try:
            while sent < size:
                piece = pattern_bytes(sent, min(chunk, size - sent))
                self.wfile.write(piece)
                self.wfile.flush()
                sent += len(piece)
                if sent < size:
                    time.sleep(interval_ms / 1000.0)
        except OSError:
            self.close_connection = True  # the client went away: that is the point

    def send_paced(self, source, chunk, interval_ms):
        try:
            while True:
                piece = source.read(chunk)
                if not piece:
                    break
                self.wfile.write(piece)
                self.wfile.flush()
                time.sleep(interval_ms / 1000.0)
        except OSError:
            self.close_connection = True  # the client went away

    def send_reply(self, name):
        if "/" in name or name.startswith("."):
            self.send_body(400, b"bad reply name")
            return
        try:
            with open(os.path.join(self.server.state.folder, "replies", name), "rb") as f:
                body = f.read()
        except OSError:
            self.send_body(404, b"no such reply")
            return
        self.send_body(200, body)

    def send_report_reply(self):
        own = os.path.exists(os.path.join(self.server.state.folder, "replies", "report"))
        if self.is_report is None or own:
            self.send_reply("report")
        elif self.is_report:
            self.send_body(200, report_decoder.encode_reply(0), [("Content-Type", "application/octet-stream")])
        else:
            self.send_body(400, b"no install report")

    def send_docroot_file(self, path, pace=None):
        """pace: (chunk, interval_ms) for a paced body, None for full speed."""
        root = self.server.docroot
        if root is None:
            self.send_body(404, b"not found")
            return
        relative = docroot_relative(path)
        if relative is None:
            self.send_body(404, b"not found")
            return
        full = os.path.realpath(os.path.join(root, relative))
        inside = full.startswith(os.path.realpath(root) + os.sep)
        while inside and os.path.exists(os.path.join(self.server.state.folder, "hold")):
            time.sleep(0.1)
        if inside and not os.path.isfile(full) and os.path.isfile(full + ".alias"):
            with open(full + ".alias") as f:
                target = f.read().strip()
            if not target.startswith("/") or target.endswith(".alias"):
                self.send_body(400, b"bad alias")
                return
            self.serve_path(target, client_kind(self.headers.get("User-Agent")),
                            "gzip" in (self.headers.get("Accept-Encoding") or ""))
            return
        if not inside or not os.path.isfile(full):
            self.send_body(404, b"not found")
            return
        if pace:
            size = os.path.getsize(full)
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.send_header("Content-Type", "application/octet-stream")
            self.end_headers()
            with open(full, "rb") as f:
                self.wfile.flush()
                self.send_paced(f, *pace)
            return
        self.send_file(path, full)

    def send_file(self, path, full):
        """The file, or the part a Range asks for while its If-Range holds; a fault when one is set."""
        with open(full, "rb") as f:
            info = os.fstat(f.fileno())
            size = info.st_size
            etag = '"%x-%x"' % (size, info.st_mtime_ns)
            modified = email.utils.formatdate(info.st_mtime, usegmt=True)
            part = asked_part(self, size, (etag, modified))
            if part and part[0] >= size:
                self.send_body(416, b"", [("Content-Range", "bytes */%d" % size)])
                return

            def read(at, count):
                f.seek(at)
                return f.read(count)
            status, first, sent = self.send_faulty_body(
                path, size, etag, part, read,
                [("Content-Type", "application/octet-stream"), ("Last-Modified", modified)],
                full, f, path.endswith(".zip"))
            self.server.state.record_sent(self.seq, path, status, first, sent)

    def hold_open(self):
        """Sends nothing more until the client goes away (or the limit passes)."""
        self.close_connection = True
        deadline = time.monotonic() + STALL_LIMIT_SECONDS
        while time.monotonic() < deadline:
            readable, _, _ = select.select([self.connection], [], [], 0.5)
            if not readable:
                continue
            try:
                if not self.connection.recv(1):
                    return
            except (OSError, ssl.SSLError):
                return


class ProxyHandler(http.server.BaseHTTPRequestHandler):
    """Carries absolute-form requests to the loopback servers, and nowhere else."""

    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def answer(self, status, body):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def wants_credentials(self):
        """Answers 407 while STATE/proxy-auth exists; True when it did."""
        if not os.path.exists(os.path.join(self.server.state.folder, "proxy-auth")):
            return False
        self.server.state.record("proxy 407 %s %s" % (self.command, self.path))
        self.send_response(407)
        self.send_header("Proxy-Authenticate", 'Basic realm="lanqi-test"')
        self.send_header("Content-Length", "0")
        self.end_headers()
        return True

    def do_CONNECT(self):
        if not self.wants_credentials():
            self.answer(405, b"this proxy carries no tunnels")

    def carry(self):
        if self.wants_credentials():
            return
        target = urllib.parse.urlsplit(self.path)
        if target.scheme != "http" or target.hostname not in ("127.0.0.1", "localhost", "::1"):
            self.answer(403, b"this proxy only carries http to the loopback servers")
            return
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else None
        note = " type=%s" % (self.headers.get("Content-Type") or "") if self.command == "POST" else ""
        self.server.state.record("proxy carried %s %s%s" % (self.command, self.path, note))
        upstream = http.client.HTTPConnection("127.0.0.1", target.port or 80, timeout=30)
        headers = {k: v for k, v in self.headers.items()
                   if k.lower() not in ("proxy-connection", "connection", "keep-alive")}
        try:
            upstream.request(self.command, target.path + ("?" + target.query if target.query else ""), body, headers)
        except OSError:
            self.answer(502, b"upstream unreachable")
            return
        reply = upstream.getresponse()
        data = reply.read()
        self.send_response(reply.status)
        for name, value in reply.getheaders():
            if name.lower() not in ("transfer-encoding", "connection", "content-length"):
                self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
        upstream.close()

    do_GET = carry
    do_POST = carry


class LoopbackServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 64

    def __init__(self, name, address, handler, state, tls_context=None, docroot=None, reports=None):
        self.name = name
        self.state = state
        self.tls_context = tls_context
        self.docroot = docroot
        self.reports = reports  # None, "file" or "echo" (file and print)
        self.address_family = socket.AF_INET6 if ":" in address[0] else socket.AF_INET
        super().__init__(address, handler)

    def server_bind(self):
        if self.address_family == socket.AF_INET6:
            self.socket.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 1)
        socketserver.TCPServer.server_bind(self)  # skip getfqdn: no name lookups

    def verify_request(self, request, client_address):
        if self.state.take_refusal():
            self.state.record("%s refused" % self.name)
            reset_connection(request)
            return False
        self.state.note_accept(request, self.state.record("%s accept" % self.name))
        return True

    def shutdown_request(self, request):
        try:
            super().shutdown_request(request)
        except OSError:
            pass  # already reset

    def handle_error(self, request, client_address):
        pass  # broken connections are part of the scenarios


def tls_context(cert_dir, prefix):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(cert_dir, prefix + "server.pem"),
                            os.path.join(cert_dir, prefix + "server.key"))
    return context


def start(name, port, handler, state, tls=None, docroot=None, reports=None, address="127.0.0.1"):
    """Starts a server on address (and, for 127.0.0.1, on ::1 when possible); returns (port, servers)."""
    servers = [LoopbackServer(name, (address, port), handler, state, tls, docroot, reports)]
    port = servers[0].server_address[1]
    try:
        if address == "127.0.0.1":
            servers.append(LoopbackServer(name, ("::1", port), handler, state, tls, docroot, reports))
    except OSError:
        pass  # no IPv6 loopback here
    for s in servers:
        threading.Thread(target=s.serve_forever, kwargs={"poll_interval": 0.1}, daemon=True).start()
    return port, servers


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["run", "serve"])
    parser.add_argument("--certs", help="folder made by make-test-ca (default $LANQI_BINARY_DIR/test-ca)")
    parser.add_argument("--state", help="state folder (default: a new temporary folder, removed at the end)")
    parser.add_argument("--docroot", help="files served for paths that are no scenario")
    parser.add_argument("--decode-reports", action="store_true",
                        help="decode POSTed install reports into STATE/reports and answer them")
    parser.add_argument("--http-port", type=int, default=0)
    parser.add_argument("--https-port", type=int, default=0)
    parser.add_argument("--untrusted-port", type=int, default=0)
    parser.add_argument("--proxy-port", type=int, default=0)
    parser.add_argument("--rate-per-connection", type=int, default=0, metavar="BYTES",
                        help="each connection sends bodies at most this many bytes/s (STATE/link overrides)")
    parser.add_argument("--rate-total", type=int, default=0, metavar="BYTES",
                        help="all connections together send at most this many bytes/s (STATE/link overrides)")
    parser.add_argument("--address", default="127.0.0.1",
                        help="loopback address of the servers (e.g. 127.0.0.2: a host reached only by name"
                             " through a proxy); other than 127.0.0.1, no ::1")
    argv = sys.argv[1:]
    command = argv[argv.index("--") + 1:] if "--" in argv else []
    args = parser.parse_args(argv[:len(argv) - len(command) - 1] if "--" in argv else argv)

    certs = args.certs or os.path.join(os.environ.get("LANQI_BINARY_DIR", "."), "test-ca")
    # Normally made already by the Wine prefix hook that installs the CA.
    subprocess.check_call([os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-test-ca"), certs])
    own_state = args.state is None
    state_dir = args.state or tempfile.mkdtemp(prefix="lanqi-test-server-")
    state = State(state_dir)
    state.default_link = (args.rate_per_connection, args.rate_total)
    docroot = os.path.abspath(args.docroot) if args.docroot else None
    reports = None
    if args.decode_reports:
        reports = "echo" if args.mode == "serve" else "file"

    ports = {}
    everything = []
    for name, port, handler, tls in (
            ("http", args.http_port, ScenarioHandler, None),
            ("https", args.https_port, ScenarioHandler, tls_context(certs, "")),
            ("untrusted", args.untrusted_port, ScenarioHandler, tls_context(certs, "untrusted-")),
            ("proxy", args.proxy_port, ProxyHandler, None)):
        ports[name], servers = start(name, port, handler, state, tls, docroot, reports, args.address)
        everything += servers
    state.ports.update(ports)

    env = dict(os.environ)
    env["LANQI_TEST_HTTP_PORT"] = str(ports["http"])
    env["LANQI_TEST_HTTPS_PORT"] = str(ports["https"])
    env["LANQI_TEST_UNTRUSTED_PORT"] = str(ports["untrusted"])
    env["LANQI_TEST_PROXY_PORT"] = str(ports["proxy"])
    env["LANQI_TEST_SERVER_STATE"] = state_dir

    status = 0
    try:
        if args.mode == "serve":
            for name in ("http", "https", "untrusted", "proxy"):
                print("%s %d" % (name, ports[name]), flush=True)
            print("state %s" % state_dir, flush=True)
            signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
            try:
                while True:
                    time.sleep(3600)
            except KeyboardInterrupt:
                pass
        else:
            if not command:
                parser.error("run needs a command after --")
            status = subprocess.call(command, env=env)
    finally:
        for s in everything:
            s.shutdown()
            s.server_close()
        if own_state and args.mode == "run":
            shutil.rmtree(state_dir, ignore_errors=True)
    sys.exit(status)


if __name__ == "__main__":
    main()
