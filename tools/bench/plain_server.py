"""A plain threaded HTTP/1.1 server with keep-alive, independent of ours:
serves FOLDER on 127.0.0.1 (a free port, printed), waits DELAY_MS before each
answer, and stops by itself after SECONDS."""
import functools, http.server, sys, threading, time

folder, delay_ms, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])

class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def send_head(self):
        time.sleep(delay_ms / 1000)
        return super().send_head()
    def log_message(self, *args):
        pass

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
server.daemon_threads = True
threading.Timer(seconds, server.shutdown).start()
print("serving on http://127.0.0.1:%d" % server.server_address[1], flush=True)
server.serve_forever()
