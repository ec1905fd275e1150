"""A tiny web server for the HTTP client's tests: answers on 127.0.0.1 with what
it received, as JSON. /slow answers after five seconds; /api/chat.postMessage
answers with a thread id ("ts") as the chat service does. With --cert and --key
it speaks HTTPS; with --log FILE each request is appended to FILE as one JSON
line. Prints its port on the first line, then serves until killed."""
import argparse
import json
import ssl
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


LOG = None


class Echo(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, method):
        if self.path.startswith("/slow"):
            time.sleep(5)
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("latin-1") if length else ""
        status = 404 if self.path.startswith("/missing") else 200
        seen = {"method": method, "path": self.path,
                "content_type": self.headers.get("Content-Type", ""), "body": body}
        if LOG:
            with open(LOG, "a", encoding="utf-8") as log:
                log.write(json.dumps(seen) + "\n")
        if self.path.startswith("/api/chat.postMessage"):
            seen = {"ok": True, "ts": "1700000000.000100"}
        out = json.dumps(seen).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(out)))
        self.end_headers()
        self.wfile.write(out)

    def do_GET(self):
        self.answer("GET")

    def do_POST(self):
        self.answer("POST")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--log")
    args = parser.parse_args()
    global LOG
    LOG = args.log
    server = ThreadingHTTPServer(("127.0.0.1", 0), Echo)
    server.daemon_threads = True
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
