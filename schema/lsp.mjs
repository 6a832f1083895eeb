// A small client of a language server over stdio: JSON-RPC messages framed
// by Content-Length headers, as the Language Server Protocol has them.
import { spawn } from 'node:child_process';

export class LanguageServer {
  // Starts `command` with `args`; `settings` answers the server's
  // workspace/configuration requests, section by section.
  constructor(command, args, settings) {
    this.settings = settings;
    this.child = spawn(command, args, { stdio: ['pipe', 'pipe', 'pipe'] });
    this.stderr = '';
    this.child.stderr.on('data', (d) => { this.stderr += d; });
    this.buffer = Buffer.alloc(0);
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.child.stdout.on('data', (d) => this.receive(d));
    // A server that ends, or never starts, fails what waits on it at once.
    const ended = (why) => {
      for (const waiter of this.pending.values()) {
        waiter.reject(new Error(`the server ${why}: ${this.stderr}`));
      }
      this.pending.clear();
    };
    this.child.on('error', (error) => ended(`did not start (${error.message})`));
    this.child.on('exit', (code) => ended(`exited with ${code}`));
  }

  receive(data) {
    this.buffer = Buffer.concat([this.buffer, data]);
    for (;;) {
      const end = this.buffer.indexOf('\r\n\r\n');
      if (end < 0) return;
      const match = /Content-Length: *(\d+)/i.exec(this.buffer.subarray(0, end).toString());
      const length = Number(match[1]);
      if (this.buffer.length < end + 4 + length) return;
      const message = JSON.parse(this.buffer.subarray(end + 4, end + 4 + length).toString());
      this.buffer = this.buffer.subarray(end + 4 + length);
      this.dispatch(message);
    }
  }

  dispatch(message) {
    if (message.id !== undefined && message.method === undefined) {
      const waiter = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) waiter.reject(new Error(JSON.stringify(message.error)));
      else waiter.resolve(message.result);
    } else if (message.id !== undefined) {
      // A request from the server: settings, or capabilities to register.
      let result = null;
      if (message.method === 'workspace/configuration') {
        result = message.params.items.map((item) => this.settings[item.section] ?? null);
      }
      this.send({ jsonrpc: '2.0', id: message.id, result });
    } else {
      for (const listener of this.listeners) listener(message);
    }
  }

  send(message) {
    const body = Buffer.from(JSON.stringify(message));
    this.child.stdin.write(`Content-Length: ${body.length}\r\n\r\n`);
    this.child.stdin.write(body);
  }

  request(method, params) {
    const id = this.nextId++;
    this.send({ jsonrpc: '2.0', id, method, params });
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  notify(method, params) {
    this.send({ jsonrpc: '2.0', method, params });
  }

  // The first notification `method` whose params pass `accept`, within
  // `ms` milliseconds.
  waitFor(method, accept, ms) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        reject(new Error(`no ${method} within ${ms} ms; the server said: ${this.stderr}`));
      }, ms);
      const listener = (message) => {
        if (message.method === method && accept(message.params)) {
          clearTimeout(timer);
          this.listeners.splice(this.listeners.indexOf(listener), 1);
          resolve(message.params);
        }
      };
      this.listeners.push(listener);
    });
  }

  async stop() {
    await this.request('shutdown', null);
    this.notify('exit', null);
    await new Promise((resolve) => {
      if (this.child.exitCode !== null) resolve();
      else this.child.on('exit', resolve);
    });
  }
}
