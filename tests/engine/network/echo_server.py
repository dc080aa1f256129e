"""Answers each POST on 127.0.0.1 with the exact bytes of its body.

Prints the port it listens on, then serves the number of requests given as the first argument.
Each wait ends after 30 seconds, so a test that never connects cannot hang the run.
"""
import http.server
import sys


class Echo(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


class Server(http.server.HTTPServer):
    def handle_error(self, request, client_address):
        # A client that aborts its upload leaves a broken pipe behind: expected, not news.
        pass


server = Server(("127.0.0.1", 0), Echo)
server.timeout = 30
print(server.server_address[1], flush=True)
for _ in range(int(sys.argv[1])):
    server.handle_request()
