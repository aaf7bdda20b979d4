// Several fingers on the page at once, through the DevTools protocol's touch events (each event
// lists every finger still down, as a touch screen reports them). The browser turns them into
// the page's touch events, which reach the game as SDL fingers.
export class Fingers {
  static async on(page) {
    return new Fingers(await page.createCDPSession());
  }

  constructor(session) {
    this.session = session;
    this.down_ = new Map();
  }

  points() {
    return [...this.down_.entries()].map(([id, p]) => ({x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1}));
  }

  async send(type) {
    await this.session.send('Input.dispatchTouchEvent', {type, touchPoints: this.points()});
  }

  async down(id, x, y) {
    this.down_.set(id, {x, y});
    await this.send('touchStart');
  }

  async move(id, x, y) {
    this.down_.set(id, {x, y});
    await this.send('touchMove');
  }

  async up(id) {
    this.down_.delete(id);
    await this.send('touchEnd');
  }

  async tap(x, y, id = 9) {
    await this.down(id, x, y);
    await new Promise((r) => setTimeout(r, 60));
    await this.up(id);
  }
}
