#include "peg/PegThing.h"

#include <vector>

#include "oxf/OMThread.h"
#include "oxf/OXF.h"
#include "peg/PegFont.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegScreen.h"

namespace {

// Installed by the host on the kit's thread; read there only.
PegScreen* g_screen = nullptr;
PegMessageQueue* g_queue = nullptr;
PegPresentationManager* g_root = nullptr;
const PegFont* g_font = peg::builtinFont16();

std::vector<PegThing*> childrenOf(const PegThing& parent) {
  std::vector<PegThing*> out;
  for (PegThing* c = parent.first(); c; c = c->next()) out.push_back(c);
  return out;
}

}  // namespace

PegThing::PegThing(const PegRect& rect, std::uint16_t id, std::uint16_t style)
    : outer_(rect), client_(rect), clip_(rect), style_(style), id_(id), owner_(OMThread::current()) {
  colors_[colorFill] = 0x00FFFFFF;
  colors_[colorText] = 0x00000000;
  colors_[colorFrame] = 0x00000000;
  colors_[colorTitle] = 0x002244BB;
  colors_[colorTitleText] = 0x00FFFFFF;
}

PegThing::~PegThing() {
  while (first_) delete first_;   // each child unlinks itself
  if (parent_) parent_->unlink(this);
  if (g_queue) {
    g_queue->killTimer(this, 0);
    g_queue->purge(this);
  }
  if (g_root && g_root != this) g_root->forget(this);
}

int PegThing::message(const PegMessage& msg) {
  switch (msg.type) {
    case PegMessage::resize:
      resize(msg.rect);
      return 0;
    case PegMessage::show:
      addStatus(statusShown);
      for (PegThing* c : childrenOf(*this)) {
        if (c->parent_ == this && !c->isShown()) c->message(PegMessage(PegMessage::show, c));
      }
      return 0;
    case PegMessage::hide:
      if (!isShown()) return 0;
      clearStatus(statusShown);
      for (PegThing* c : childrenOf(*this)) {
        if (c->parent_ == this && c->isShown()) c->message(PegMessage(PegMessage::hide, c));
      }
      // Pointer input never goes to what is not shown.
      if (g_root) g_root->forgetSubtree(this);
      return 0;
    case PegMessage::draw:
      repaint(this, clip_);
      return 0;
    default:
      if (PegMessage::isPointer(msg.type)) return parent_ ? parent_->message(msg) : 0;
      if (PegMessage::isKey(msg.type)) return keyMessage(msg);
      return 0;
  }
}

void PegThing::draw() {
  PegScreen* s = g_screen;
  if (!s || !isShown()) return;
  s->beginDraw(this);
  drawChildren();
  s->endDraw();
}

bool PegThing::prepareAdd(PegThing* child) {
  checkThread();
  if (!child || isInside(child)) {
    oxf::reportAssertion(__FILE__, __LINE__, "PegThing: a thing cannot be added to itself or below itself");
    return false;
  }
  if (child->parent_ == this) {
    unlink(child);   // moves within the z-order, no hide and show
    return true;
  }
  if (child->parent_) child->parent_->removeChild(child, false);
  return child->parent_ == nullptr;
}

void PegThing::finishAdd(PegThing* child, bool draw) {
  child->updateClip();
  if (isShown() && !child->isShown()) child->message(PegMessage(PegMessage::show, child));
  if (draw && child->parent_ == this && isShown()) repaint(child, child->clip_);
}

void PegThing::addChild(PegThing* child, bool draw) {
  if (!prepareAdd(child)) return;
  link(child, nullptr);
  finishAdd(child, draw);
}

void PegThing::addChildAtEnd(PegThing* child, bool draw) {
  if (!prepareAdd(child)) return;
  PegThing* last = first_;
  while (last && last->next_) last = last->next_;
  link(child, last);
  finishAdd(child, draw);
}

void PegThing::addChildAfter(PegThing* child, PegThing* after, bool draw) {
  if (!prepareAdd(child)) return;
  link(child, after && after->parent_ == this ? after : nullptr);
  finishAdd(child, draw);
}

void PegThing::removeChild(PegThing* child, bool draw) {
  checkThread();
  if (!child) return;
  if (child == this) {
    if (parent_) parent_->removeChild(this, draw);
    return;
  }
  if (child->parent_ != this) return;
  if (child->isShown()) child->message(PegMessage(PegMessage::hide, child));
  if (child->parent_ != this) return;   // its hide handling moved it already
  const PegRect area = child->clip_;
  unlink(child);
  child->updateClip();
  if (g_root) g_root->forgetSubtree(child);
  if (draw && isShown()) repaint(this, area);
}

void PegThing::setColor(int index, std::uint32_t color) {
  if (index >= 0 && index < colorCount) colors_[static_cast<std::size_t>(index)] = color;
}

std::uint32_t PegThing::getColor(int index) const {
  return index >= 0 && index < colorCount ? colors_[static_cast<std::size_t>(index)] : 0;
}

void PegThing::centerChild(PegThing* child) {
  if (!child) return;
  const PegRect& o = child->outer_;
  const int dx = client_.left + (client_.width() - o.width()) / 2 - o.left;
  const int dy = client_.top + (client_.height() - o.height()) / 2 - o.top;
  child->shift(dx, dy, false);
}

void PegThing::drawChildren() {
  const std::vector<PegThing*> children = childrenOf(*this);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if ((*it)->isShown() && !(*it)->clip_.isEmpty()) (*it)->draw();
  }
}

void PegThing::resize(const PegRect& rect) {
  outer_ = rect;
  initClient();
  updateClip();
}

PegThing* PegThing::findThingAt(const PegPoint& point) {
  if (!isShown() || !clip_.contains(point)) return nullptr;
  for (PegThing* c = first_; c; c = c->next_) {
    if (PegThing* found = c->findThingAt(point)) return found;
  }
  return this;
}

void PegThing::addStatus(std::uint16_t bits) { status_ = static_cast<std::uint16_t>(status_ | bits); }

void PegThing::clearStatus(std::uint16_t bits) { status_ = static_cast<std::uint16_t>(status_ & ~bits); }

void PegThing::setStyle(std::uint16_t style) { style_ = style; }

std::uint16_t PegThing::getStyle() const { return style_; }

void PegThing::initClient() { client_ = outer_; }

PegPoint PegThing::centerPoint() const {
  return PegPoint{(client_.left + client_.right) / 2, (client_.top + client_.bottom) / 2};
}

void PegThing::sendSignal(int signal) {
  if (signal < 0 || signal > 15 || (signals_ & (1u << signal)) == 0 || !parent_) return;
  if (!g_queue) {
    oxf::reportAssertion(__FILE__, __LINE__, "PegThing: a signal with no message queue installed");
    return;
  }
  PegMessage m(PegMessage::signalType(id_, signal), parent_, id_);
  m.source = this;
  g_queue->push(m);
}

void PegThing::shift(int dx, int dy, bool draw) {
  const PegRect before = clip_;
  moveTree(dx, dy);
  updateClip();
  if (draw && isShown() && parent_) repaint(parent_, before | clip_);
}

void PegThing::moveTree(int dx, int dy) {
  outer_.shift(dx, dy);
  client_.shift(dx, dy);
  for (PegThing* c = first_; c; c = c->next_) c->moveTree(dx, dy);
}

int PegThing::keyMessage(const PegMessage& msg) { return parent_ ? parent_->message(msg) : 0; }

bool PegThing::isInside(const PegThing* ancestor) const {
  for (const PegThing* t = this; t; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

void PegThing::updateClip() {
  clip_ = parent_ ? outer_ & parent_->client_ & parent_->clip_ : outer_;
  for (PegThing* c = first_; c; c = c->next_) c->updateClip();
}

void PegThing::destroy(PegThing* thing) {
  if (g_root) {
    g_root->destroy(thing);
    return;
  }
  oxf::reportAssertion(__FILE__, __LINE__, "PegThing: destroy with no presentation manager installed");
  if (thing) thing->removeChild(thing, false);
}

PegScreen* PegThing::screen() { return g_screen; }
PegMessageQueue* PegThing::messageQueue() { return g_queue; }
PegPresentationManager* PegThing::presentationManager() { return g_root; }
void PegThing::setScreen(PegScreen* screen) { g_screen = screen; }
void PegThing::setMessageQueue(PegMessageQueue* queue) { g_queue = queue; }
void PegThing::setPresentationManager(PegPresentationManager* root) { g_root = root; }

void PegThing::install(PegScreen* screen, PegMessageQueue* queue, PegPresentationManager* root) {
  g_screen = screen;
  g_queue = queue;
  g_root = root;
}

const PegFont* PegThing::defaultFont() { return g_font; }
void PegThing::setDefaultFont(const PegFont* font) { g_font = font; }

void PegThing::checkThread() const {
#ifndef NDEBUG
  if (OMThread::current() != owner_)
    oxf::reportAssertion(__FILE__, __LINE__, "PegThing: used on another thread than the one that made it");
#endif
}

void PegThing::repaint(PegThing* what, const PegRect& area) {
  PegScreen* s = g_screen;
  if (!s || !what || area.isEmpty()) return;
  s->invalidate(area);
  what->draw();
}

void PegThing::link(PegThing* child, PegThing* after) {
  if (after) {
    child->next_ = after->next_;
    after->next_ = child;
  } else {
    child->next_ = first_;
    first_ = child;
  }
  child->parent_ = this;
}

void PegThing::unlink(PegThing* child) {
  for (PegThing** p = &first_; *p; p = &(*p)->next_) {
    if (*p == child) {
      *p = child->next_;
      break;
    }
  }
  child->next_ = nullptr;
  child->parent_ = nullptr;
}
