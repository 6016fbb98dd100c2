/*
 * Passes messages up a chain of parents: SendMessage offers one to its own OnMessage and then to
 * the parent, until a handler returns true or the chain ends. The first argument names the
 * addressee, and the base OnMessage declines whatever is not addressed to itself. SetParent and
 * the destructor use this same route to tell a parent about its children.
 */
#include "framework/runtime/MessageHandler.h"

#include <atomic>

namespace {

// Ids 0 and 1 are the two built-in messages; the counter hands out the rest.
std::atomic<unsigned>& NextMessageId()
{
    static std::atomic<unsigned> next{MessageHandler::MSGID_RemoveChild + 1};
    return next;
}

} // namespace

MessageHandler::MessageHandler(MessageHandler* parent) : Debug()
{
    // Virtual calls made during construction stop at this class, so a derived override of
    // SetParent or SendMessage is not reached here.
    SetParent(parent);
}

MessageHandler::~MessageHandler()
{
    if (_parent) {
        // The derived part of this object is already destroyed, so the receiver may use the
        // pointer to identify the child, not to reach derived behaviour.
        SendMessage(MSGID_RemoveChild, _parent, this, nullptr, nullptr);
        _parent = nullptr;
    }
}

void MessageHandler::SetParent(MessageHandler* parent)
{
    if (_parent) {
        // Sent before _parent changes, because the message climbs through _parent to reach the old
        // parent.
        SendMessage(MSGID_RemoveChild, _parent, this, nullptr, nullptr);
    }
    _parent = parent;
    if (parent) {
        SendMessage(MSGID_AddChild, parent, this, nullptr, nullptr);
    }
}

MessageHandler* MessageHandler::GetParent() { return _parent; }

bool MessageHandler::HasParent() { return _parent != nullptr; }

bool MessageHandler::SendMessage(unsigned id, void* first, void* second, void* third, void* fourth)
{
    if (OnMessage(id, first, second, third, fourth)) {
        return true;
    }
    return _parent ? _parent->SendMessage(id, first, second, third, fourth) : false;
}

bool MessageHandler::OnMessage(unsigned id, void* first, void* second, void*, void*)
{
    if (first != this) {
        return false;
    }
    if (id == MSGID_AddChild) {
        OnAddChild(static_cast<MessageHandler*>(second));
        return true;
    }
    if (id == MSGID_RemoveChild) {
        OnRemoveChild(static_cast<MessageHandler*>(second));
        return true;
    }
    return false;
}

void MessageHandler::OnAddChild(MessageHandler*) {}

void MessageHandler::OnRemoveChild(MessageHandler*) {}

unsigned MessageHandler::GetNextMSGID()
{
    return NextMessageId()++;
}
