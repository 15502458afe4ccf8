#!/usr/bin/env python3
"""A throwaway RFC 3161 timestamp authority on 127.0.0.1 for the signing test:
each POSTed query is answered by `openssl ts -reply` with the TSA certificate
and key of an openssl configuration made by the test.

  timestamp_server.py CONFIG WORKDIR   prints "port N", serves until stopped
"""

import http.server
import os
import subprocess
import sys
import tempfile


class TimestampHandler(http.server.BaseHTTPRequestHandler):
    def log_message(self, fmt, *args):
        pass

    def do_POST(self):
        query = self.rfile.read(int(self.headers.get("Content-Length") or 0))
        with tempfile.TemporaryDirectory(dir=self.server.workdir) as scratch:
            query_path = os.path.join(scratch, "query.tsq")
            reply_path = os.path.join(scratch, "reply.tsr")
            with open(query_path, "wb") as f:
                f.write(query)
            run = subprocess.run(["openssl", "ts", "-reply", "-config", self.server.config,
                                  "-queryfile", query_path, "-out", reply_path],
                                 cwd=self.server.workdir, capture_output=True)
            if run.returncode != 0 or not os.path.exists(reply_path):
                self.send_response(500)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            with open(reply_path, "rb") as f:
                reply = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)


def main():
    config, workdir = sys.argv[1:3]
    server = http.server.HTTPServer(("127.0.0.1", 0), TimestampHandler)
    server.config = os.path.abspath(config)
    server.workdir = os.path.abspath(workdir)
    print("port %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
