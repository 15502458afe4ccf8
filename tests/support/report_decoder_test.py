#!/usr/bin/env python3
"""report_decoder.py against the installer's own report code: requests built by
build/native/tools/report-sample (LANQI_REPORT_SAMPLE) are decoded here, and
the replies written here are read by the installer's reader through
report-reply-check (LANQI_REPORT_REPLY_CHECK)."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import report_decoder  # noqa: E402
from report_decoder import DecodeError, decode_install_report  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DECODER = os.path.join(HERE, "report_decoder.py")
RUN_ID = "00112233445566778899aabbccddeeff"
APP_KEY = "0123456789abcdef" * 3
CLIENT_INFO = "SN=_&VN=0_0_0_&RL=1920_1080&OS=6.2.9200&CHID=1000_1000&MN=&SDK=&MO=&VC=&RV="


def sample(*args):
    """The request packet that report-sample prints for these arguments."""
    out = subprocess.run([os.environ["LANQI_REPORT_SAMPLE"], *args], check=True,
                         capture_output=True, text=True).stdout
    return bytes.fromhex(out)


class RequestsFromTheInstallerCode(unittest.TestCase):
    CASES = [
        # name, report-sample arguments, events as (code, times), measures 9210, 9211, 9212
        ("nothing queued", [], [("9214", 1)], (0, 0, 0)),
        ("repeats and ignored codes", ["--size", "5242880", "--download-ms", "1234", "28", "9100", "28", "0",
                                       "200", ""], [("28", 2), ("9100", 1)], (5242880, 1234, 0)),
        ("byte-wise order", ["9100", "12029"], [("12029", 1), ("9100", 1)], (0, 0, 0)),
        ("only ignored codes", ["--size", "1000", "0", "200"], [("9214", 1)], (1000, 0, 0)),
        ("extraction failures", ["--unzip-ms", "56", "9003", "5", "9003"], [("5", 1), ("9003", 2)], (0, 0, 56)),
        ("many codes", ["7", "60", "6", "28", "35", "12029", "12002", "7"],
         [("12002", 1), ("12029", 1), ("28", 1), ("35", 1), ("6", 1), ("60", 1), ("7", 2)], (0, 0, 0)),
        ("package above 2 GiB", ["--size", "3000000000"], [("9214", 1)], (3000000000, 0, 0)),
        ("negative time", ["--download-ms", "-5", "28"], [("28", 1)], (0, -5, 0)),
        ("largest values", ["--size", "4294967295", "--download-ms", "2147483647", "--unzip-ms", "-2147483648"],
         [("9214", 1)], (4294967295, 2147483647, -2147483648)),
    ]

    def test_event_lists_and_measures(self):
        for name, args, events, measures in self.CASES:
            with self.subTest(name):
                report = decode_install_report(sample(*args))
                self.assertEqual((report["servant"], report["function"], report["version"]),
                                 ("appstat", "report", 2))
                self.assertEqual(report["attributes"], ["data"])
                self.assertEqual(report["run_id"], RUN_ID)
                self.assertEqual(report["client_info"], CLIENT_INFO)
                self.assertEqual(report["client"]["OS"], "6.2.9200")
                self.assertEqual(report["client"]["CHID"], "1000_1000")
                self.assertEqual(report["app_key"], APP_KEY)
                self.assertEqual(report["extra"], "")
                self.assertEqual([(e["code"], e["times"]) for e in report["events"]], events)
                self.assertTrue(all(e["count"] == 1 for e in report["events"]))
                self.assertEqual(report["measures"], dict(zip(("9210", "9211", "9212"), measures)))
                items = report["applications"]["lanqi"]
                self.assertEqual((items["pc_qvmkt_install"]["kind"], items["pc_qvmkt_update_time_report"]["kind"]),
                                 (4, 3))
                self.assertEqual(list(report["applications"]), ["lanqi"])

    def test_text_form(self):
        packet = sample("--size", "5242880", "--download-ms", "1234", "28", "9100", "28")
        text = report_decoder.format_report(decode_install_report(packet))
        self.assertIn("install report, %d bytes: appstat.report, header version 2\n" % len(packet), text)
        self.assertIn("\nrun id       %s\n" % RUN_ID, text)
        self.assertIn("\nevents       28 x2, 9100 (installation given up) x1\n", text)
        self.assertIn("\nmeasures     9210 download size 5242880 bytes, 9211 download time 1234 ms, "
                      "9212 extraction time 0 ms\n", text)

    def test_command_line(self):
        packet = sample("28")
        cases = [
            # name, arguments, stdin, exit status, text in the output
            ("hex on stdin", [], packet.hex(" "), 0, "events       28 x1"),
            ("hex as arguments", [packet.hex()[:40], packet.hex()[40:]], "", 0, "events       28 x1"),
            ("json", ["--json", packet.hex()], "", 0, '"code": "28"'),
            ("truncated", [packet.hex()[:-2]], "", 1, "malformed install report: length prefix says"),
        ]
        for name, args, stdin, status, expected in cases:
            with self.subTest(name):
                run = subprocess.run([sys.executable, DECODER, *args], input=stdin, capture_output=True, text=True)
                self.assertEqual(run.returncode, status, run.stderr)
                self.assertIn(expected, run.stdout + run.stderr)


class MalformedRequests(unittest.TestCase):
    def setUp(self):
        self.packet = sample("--size", "5242880", "--download-ms", "1234", "28", "9100", "28")

    def with_prefix(self, body):
        return (len(body) + 4).to_bytes(4, "big") + body

    def test_every_truncation_is_refused(self):
        for size in range(len(self.packet)):
            cut = self.packet[:size]
            with self.subTest(size=size):
                self.assertRaises(DecodeError, decode_install_report, cut)
                # with the prefix telling the truth, the contents are still short
                if size >= 4:
                    self.assertRaises(DecodeError, decode_install_report, self.with_prefix(cut[4:]))

    def test_changed_bytes_decode_or_are_refused(self):
        # Any change either still reads as some report or is a DecodeError:
        # never an exception of another kind.
        for position in range(len(self.packet)):
            for flip in (0x01, 0x10, 0xFF):
                changed = bytearray(self.packet)
                changed[position] ^= flip
                try:
                    decode_install_report(bytes(changed))
                except DecodeError:
                    pass

    def test_other_packets(self):
        body = self.packet[4:]
        cases = [
            ("reply instead of request", report_decoder.encode_reply(0), "no attribute \"data\""),
            ("other servant", report_decoder.encode_reply(0, servant="other"), "not appstat.report"),
            ("prefix too large", (len(self.packet) + 1).to_bytes(4, "big") + body, "length prefix"),
            ("trailing byte", self.with_prefix(body + b"\x0c"), "tag 0 after tag 8"),
            ("empty", b"", "shorter than its length prefix"),
            ("prefix only", b"\x00\x00\x00\x04", "Body"),
        ]
        for name, data, message in cases:
            with self.subTest(name):
                with self.assertRaises(DecodeError) as caught:
                    decode_install_report(data)
                self.assertIn(message, str(caught.exception))


class Replies(unittest.TestCase):
    def test_installer_reads_the_reply(self):
        for code in (0, 3, -1, 127, 200, 40000, -70000, 2147483647):
            with self.subTest(code=code):
                reply = report_decoder.encode_reply(code)
                self.assertEqual(report_decoder.decode_reply(reply), code)
                run = subprocess.run([os.environ["LANQI_REPORT_REPLY_CHECK"], reply.hex()],
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                lines = run.stdout.splitlines()
                self.assertEqual(lines[0], "decoded=1 retCode=%d" % code)
                # byte for byte the reply that the report tests build
                self.assertEqual(lines[1], "fixture=" + reply.hex())


class TestServerAsReportServer(unittest.TestCase):
    """test_server.py serve --decode-reports: what it files and answers."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="lanqi-report-server-")
        cls.state = os.path.join(cls.work, "state")
        cls.server = subprocess.Popen(
            [sys.executable, os.path.join(HERE, "test_server.py"), "serve", "--decode-reports",
             "--certs", os.path.join(cls.work, "certs"), "--state", cls.state],
            stdout=subprocess.PIPE, text=True)
        lines = [cls.server.stdout.readline() for _ in range(5)]
        cls.port = int(lines[0].split()[1])

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait(timeout=30)
        cls.server.stdout.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def post(self, path, body):
        request = urllib.request.Request("http://127.0.0.1:%d%s" % (self.port, path), data=body,
                                         headers={"Content-Type": "application/octet-stream"})
        try:
            with urllib.request.urlopen(request, timeout=30) as reply:
                return reply.status, reply.read()
        except urllib.error.HTTPError as e:
            return e.code, e.read()

    def last_seq(self):
        with open(os.path.join(self.state, "requests.log"), encoding="utf-8") as f:
            return int([line for line in f if " POST " in line][-1].split()[0])

    def reports(self, seq):
        folder = os.path.join(self.state, "reports")
        return sorted(name for name in os.listdir(folder) if name.split(".")[0] == str(seq))

    def test_report_is_filed_and_answered(self):
        status, reply = self.post("/", sample("--size", "5242880", "28"))
        self.assertEqual(status, 200)
        self.assertEqual(report_decoder.decode_reply(reply), 0)
        seq = self.last_seq()
        self.assertEqual(self.reports(seq), ["%d.json" % seq, "%d.txt" % seq])
        with open(os.path.join(self.state, "reports", "%d.json" % seq), encoding="utf-8") as f:
            self.assertEqual(json.load(f)["measures"]["9210"], 5242880)
        with open(os.path.join(self.state, "reports", "%d.txt" % seq), encoding="utf-8") as f:
            self.assertIn("events       28 x1\n", f.read())
        # and printed before the answer, as the demo shows it (after the
        # reports of earlier tests)
        printed = []
        while "report %d\n" % seq not in printed:
            printed.append(self.server.stdout.readline())
            self.assertNotEqual(printed[-1], "", "the server's output ended")

    def test_other_posts(self):
        cases = [
            # name, path, body, status, files
            ("garbage to the report endpoint", "/", b"\x00\x00\x00\x09garbage", 400, ["error"]),
            ("report to a scenario path", "/status/503", sample(), 503, ["json", "txt"]),
        ]
        for name, path, body, status, files in cases:
            with self.subTest(name):
                self.assertEqual(self.post(path, body)[0], status)
                seq = self.last_seq()
                self.assertEqual(self.reports(seq), ["%d.%s" % (seq, ext) for ext in files])

    def test_own_reply_wins(self):
        own = report_decoder.encode_reply(3)
        path = os.path.join(self.state, "replies", "report")
        with open(path, "wb") as f:
            f.write(own)
        try:
            self.assertEqual(self.post("/", sample()), (200, own))
        finally:
            os.remove(path)


if __name__ == "__main__":
    unittest.main()
