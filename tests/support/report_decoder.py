#!/usr/bin/env python3
"""Reads the install reports that the installer POSTs, and writes the reply the
report server gives. Standard library only; an independent reading of the
bytes that report/ writes, so the two check each other.

  report_decoder.py [--json] [HEX...]   decode a request given as hex (the
                                        arguments, or stdin without them;
                                        white space is ignored), as
                                        build/native/tools/report-sample prints it
  report_decoder.py [--json] --file F   decode a request stored as raw bytes

Exit status 0 when the request decodes, 1 when it is malformed.

A request is a TAF packet: a 4-byte big-endian length (the whole packet), a
request header (version, servant, function, body), and in its body a map of
named attributes whose values are JCE streams. An install report is servant
"appstat", function "report", attribute "data": a StatReport struct with the
run id, the client information, the application key and, per application,
the items "pc_qvmkt_install" (event codes and how often each happened) and
"pc_qvmkt_update_time_report" (the measures 9210, 9211, 9212).
"""

import argparse
import json
import struct
import sys

# JCE type codes (the low four bits of a head).
CHAR, SHORT, INT32, INT64, FLOAT, DOUBLE, STRING1, STRING4 = range(8)
MAP, LIST, STRUCT_BEGIN, STRUCT_END, ZERO, BYTES = range(8, 14)
INTEGERS = (ZERO, CHAR, SHORT, INT32, INT64)
STRINGS = (STRING1, STRING4)
MAX_STRING = 104857600
MAX_NESTING = 100

INSTALL_ITEM = "pc_qvmkt_install"
TIME_ITEM = "pc_qvmkt_update_time_report"
EVENT_NOTES = {
    "9003": "extraction failed, no error code",
    "9100": "installation given up",
    "9214": "no event",
}
MEASURES = (("9210", "download size", "bytes"), ("9211", "download time", "ms"), ("9212", "extraction time", "ms"))


class DecodeError(ValueError):
    """The bytes are not a well-formed request of the kind asked for."""


class Value:
    """One decoded field: its wire type and its value (struct: {tag: Value},
    map: [(Value, Value)], list: [Value], strings and bytes: bytes)."""

    __slots__ = ("type", "value")

    def __init__(self, type_, value):
        self.type = type_
        self.value = value


class JceReader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, n):
        if n < 0 or self.pos + n > len(self.data):
            raise DecodeError("truncated at byte %d (wanted %d more, %d left)"
                              % (self.pos, n, len(self.data) - self.pos))
        piece = self.data[self.pos:self.pos + n]
        self.pos += n
        return piece

    def head(self):
        first = self.take(1)[0]
        tag = first >> 4
        if tag == 15:
            tag = self.take(1)[0]
        return tag, first & 0x0F

    def count(self):
        tag, type_ = self.head()
        if tag != 0 or type_ not in INTEGERS:
            raise DecodeError("count is not an integer at tag 0 (byte %d)" % self.pos)
        value = self.payload(type_, 0)
        if value.value < 0 or value.value > len(self.data):
            raise DecodeError("count %d out of range" % value.value)
        return value.value

    def payload(self, type_, depth):
        if depth > MAX_NESTING:
            raise DecodeError("nested deeper than %d levels" % MAX_NESTING)
        if type_ == ZERO:
            return Value(type_, 0)
        if type_ in (CHAR, SHORT, INT32, INT64):
            size = 1 << type_
            return Value(type_, int.from_bytes(self.take(size), "big", signed=True))
        if type_ == FLOAT:
            return Value(type_, struct.unpack(">f", self.take(4))[0])
        if type_ == DOUBLE:
            return Value(type_, struct.unpack(">d", self.take(8))[0])
        if type_ == STRING1:
            return Value(type_, self.take(self.take(1)[0]))
        if type_ == STRING4:
            length = int.from_bytes(self.take(4), "big")
            if length > MAX_STRING:
                raise DecodeError("string of %d bytes" % length)
            return Value(type_, self.take(length))
        if type_ == MAP:
            pairs = []
            for _ in range(self.count()):
                pairs.append((self.field(0, depth + 1), self.field(1, depth + 1)))
            return Value(type_, pairs)
        if type_ == LIST:
            return Value(type_, [self.field(0, depth + 1) for _ in range(self.count())])
        if type_ == STRUCT_BEGIN:
            return Value(type_, self.fields(depth + 1, in_struct=True))
        if type_ == BYTES:
            tag, element = self.head()
            if tag != 0 or element != CHAR:
                raise DecodeError("bytes field without its char element head")
            return Value(type_, self.take(self.count()))
        raise DecodeError("type %d cannot appear here (byte %d)" % (type_, self.pos - 1))

    def field(self, want_tag, depth):
        tag, type_ = self.head()
        if tag != want_tag:
            raise DecodeError("expected tag %d, found %d" % (want_tag, tag))
        return self.payload(type_, depth)

    def fields(self, depth=0, in_struct=False):
        """Fields up to a StructEnd (in a struct) or to the end of the data.
        Tags must rise strictly, which is how the writer emits them."""
        found = {}
        while True:
            if not in_struct and self.pos == len(self.data):
                return found
            tag, type_ = self.head()
            if type_ == STRUCT_END:
                if not in_struct:
                    raise DecodeError("StructEnd outside a struct (byte %d)" % (self.pos - 1))
                return found
            if found and tag <= max(found):
                raise DecodeError("tag %d after tag %d" % (tag, max(found)))
            found[tag] = self.payload(type_, depth)


def read_fields(data):
    reader = JceReader(bytes(data))
    return reader.fields()


# -- typed access -------------------------------------------------------------

def member(fields, tag, kinds, what, default=None):
    value = fields.get(tag)
    if value is None:
        if default is None:
            raise DecodeError("%s (tag %d) is missing" % (what, tag))
        return default
    if value.type not in kinds:
        raise DecodeError("%s (tag %d) has wire type %d" % (what, tag, value.type))
    return value.value


def text(raw):
    # JCE strings are bytes; the installer's are in its ANSI code page (936).
    return raw.decode("gbk", errors="backslashreplace")


def as_map(value, what):
    if value.type != MAP:
        raise DecodeError("%s is not a map" % what)
    result = {}
    for key, item in value.value:
        if key.type not in STRINGS:
            raise DecodeError("%s has a key that is not a string" % what)
        name = text(key.value)
        if name in result:
            raise DecodeError("%s holds %r twice" % (what, name))
        result[name] = item
    return result


def decode_packet(data):
    """A TAF packet: {"length", "version", "servant", "function", "attributes"
    (name -> raw bytes)}."""
    data = bytes(data)
    if len(data) < 4:
        raise DecodeError("packet of %d bytes is shorter than its length prefix" % len(data))
    declared = int.from_bytes(data[:4], "big")
    if declared != len(data):
        raise DecodeError("length prefix says %d bytes, the packet has %d" % (declared, len(data)))
    header = read_fields(data[4:])
    unknown = sorted(set(header) - set(range(1, 13)))
    if unknown:
        raise DecodeError("request header has unknown tags %s" % unknown)
    attributes = {}
    for name, value in as_map(attribute_value(member(header, 8, (BYTES,), "Body", b""), "Body"),
                              "attribute map").items():
        if value.type != BYTES:
            raise DecodeError("attribute %r is not a bytes value" % name)
        attributes[name] = value.value
    return {
        "length": len(data),
        "version": member(header, 1, INTEGERS, "Version", 0),
        "servant": text(member(header, 6, STRINGS, "ServantName", b"")),
        "function": text(member(header, 7, STRINGS, "FuncName", b"")),
        "attributes": attributes,
    }


def attribute_value(raw, name):
    """The one value at tag 0 of a JCE stream (the body, an attribute)."""
    fields = read_fields(raw)
    if set(fields) != {0}:
        raise DecodeError("attribute %r holds tags %s, not just tag 0" % (name, sorted(fields)))
    return fields[0]


def decode_item(name, value):
    if value.type != STRUCT_BEGIN:
        raise DecodeError("item %r is not a struct" % name)
    fields = value.value
    entries = []
    for entry in member(fields, 1, (LIST,), "Entries of %r" % name, []):
        if entry.type != STRUCT_BEGIN:
            raise DecodeError("an entry of %r is not a struct" % name)
        entries.append({
            "name": text(member(entry.value, 2, STRINGS, "entry Name", b"")),
            "value": member(entry.value, 0, INTEGERS, "entry Value", 0),
            "count": member(entry.value, 1, INTEGERS, "entry Count", 0),
        })
    return {"kind": member(fields, 0, INTEGERS, "Kind of %r" % name), "entries": entries}


def decode_install_report(data):
    """The install report in a request packet, as a dict ready for JSON.
    Raises DecodeError when the bytes are anything else."""
    packet = decode_packet(data)
    if (packet["servant"], packet["function"]) != ("appstat", "report"):
        raise DecodeError("request for %s.%s, not appstat.report" % (packet["servant"], packet["function"]))
    if "data" not in packet["attributes"]:
        raise DecodeError("no attribute \"data\"")
    data_value = attribute_value(packet["attributes"]["data"], "data")
    if data_value.type != STRUCT_BEGIN:
        raise DecodeError("attribute \"data\" is not a struct")
    report = data_value.value
    applications = {}
    for app, items in as_map(report.get(4, Value(MAP, [])), "Items").items():
        applications[app] = {item: decode_item(item, value) for item, value in as_map(items, app).items()}

    lanqi = applications.get("lanqi", {})
    events = [{"code": e["name"], "times": e["value"], "count": e["count"]}
              for e in lanqi.get(INSTALL_ITEM, {}).get("entries", [])]
    measures = {}
    for entry in lanqi.get(TIME_ITEM, {}).get("entries", []):
        # 9210 carries an unsigned 32-bit byte count in the int field.
        measures[entry["name"]] = entry["value"] & 0xFFFFFFFF if entry["name"] == "9210" else entry["value"]

    client_info = text(member(report, 1, STRINGS, "ClientInfo"))
    return {
        "length": packet["length"],
        "version": packet["version"],
        "servant": packet["servant"],
        "function": packet["function"],
        "attributes": sorted(packet["attributes"]),
        "run_id": member(report, 0, (BYTES,), "RunId").hex(),
        "client_info": client_info,
        "client": dict(part.split("=", 1) if "=" in part else (part, "")
                       for part in client_info.split("&") if part),
        "app_key": text(member(report, 2, STRINGS, "AppKey")),
        "extra": text(member(report, 3, STRINGS, "Extra", b"")),
        "applications": applications,
        "events": events,
        "measures": measures,
    }


def format_report(report):
    """Readable lines of a decoded report."""
    lines = ["install report, %d bytes: %s.%s, header version %d"
             % (report["length"], report["servant"], report["function"], report["version"]),
             "run id       %s" % (report["run_id"] or "(empty)"),
             "client info  %s" % report["client_info"],
             "app key      %s" % report["app_key"]]
    if report["extra"]:
        lines.append("extra        %s" % report["extra"])
    events = []
    for e in report["events"]:
        note = EVENT_NOTES.get(e["code"])
        events.append("%s%s x%d" % (e["code"], " (%s)" % note if note else "", e["times"]))
    lines.append("events       %s" % (", ".join(events) or "(none)"))
    measures = []
    for code, label, unit in MEASURES:
        if code in report["measures"]:
            measures.append("%s %s %d %s" % (code, label, report["measures"][code], unit))
    lines.append("measures     %s" % (", ".join(measures) or "(none)"))
    others = sorted(set(report["applications"]) - {"lanqi"})
    if others:
        lines.append("other applications: %s" % ", ".join(others))
    return "\n".join(lines) + "\n"


# -- the reply ----------------------------------------------------------------

def _head(tag, type_):
    return bytes([(tag << 4) | type_]) if tag < 15 else bytes([0xF0 | type_, tag])


def _int(tag, value):
    if value == 0:
        return _head(tag, ZERO)
    for type_, size in ((CHAR, 1), (SHORT, 2), (INT32, 4)):
        if -(1 << (8 * size - 1)) <= value < (1 << (8 * size - 1)):
            return _head(tag, type_) + value.to_bytes(size, "big", signed=True)
    raise ValueError("int out of range: %d" % value)


def _string(tag, raw):
    if len(raw) <= 255:
        return _head(tag, STRING1) + bytes([len(raw)]) + raw
    return _head(tag, STRING4) + len(raw).to_bytes(4, "big") + raw


def _bytes(tag, raw):
    return _head(tag, BYTES) + _head(0, CHAR) + _int(0, len(raw)) + raw


def encode_reply(ret_code=0, servant="appstat", function="report"):
    """The server's answer: a TAF packet whose empty-named attribute holds the
    operation's return code, an int at tag 0."""
    attributes = {b"": _int(0, ret_code)}
    body = _head(0, MAP) + _int(0, len(attributes))
    for name in sorted(attributes):
        body += _string(0, name) + _bytes(1, attributes[name])
    header = _int(1, 2) + _string(6, servant.encode()) + _string(7, function.encode()) + _bytes(8, body)
    return (len(header) + 4).to_bytes(4, "big") + header


def decode_reply(data):
    """The return code of a reply packet."""
    packet = decode_packet(data)
    if "" not in packet["attributes"]:
        raise DecodeError("reply without the empty-named attribute")
    value = attribute_value(packet["attributes"][""], "")
    if value.type not in INTEGERS:
        raise DecodeError("return code is not an integer")
    return value.value


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--json", action="store_true", help="print JSON instead of text")
    parser.add_argument("--file", help="raw request bytes")
    parser.add_argument("hex", nargs="*")
    args = parser.parse_args()
    if args.file:
        with open(args.file, "rb") as f:
            data = f.read()
    else:
        digits = "".join(args.hex) if args.hex else sys.stdin.read()
        try:
            data = bytes.fromhex("".join(digits.split()))
        except ValueError as e:
            sys.exit("not hex: %s" % e)
    try:
        report = decode_install_report(data)
    except DecodeError as e:
        print("malformed install report: %s" % e, file=sys.stderr)
        return 1
    sys.stdout.write(json.dumps(report, ensure_ascii=False, indent=2) + "\n" if args.json else format_report(report))
    return 0


if __name__ == "__main__":
    sys.exit(main())
