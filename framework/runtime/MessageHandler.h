/*
 * Links each handler to its parent by a bare pointer and keeps no list of children, so a class
 * that needs one builds it in OnAddChild and OnRemoveChild.
 */
#pragma once

#include "framework/runtime/Debug.h"

// A parent chain along which messages travel until the handler they address answers them.
class FRAMEWORK_API MessageHandler : public Debug {
public:
    explicit MessageHandler(MessageHandler* parent = nullptr);
    ~MessageHandler() override;

    virtual void SetParent(MessageHandler* parent);
    virtual MessageHandler* GetParent();
    virtual bool HasParent();
    virtual bool SendMessage(unsigned id, void* first, void* second, void* third, void* fourth);
    // True ends the message's journey. An override that does not pass unhandled ids to the base
    // cuts off OnAddChild and OnRemoveChild.
    virtual bool OnMessage(unsigned id, void* first, void* second, void* third, void* fourth);
    virtual void OnAddChild(MessageHandler* child);
    virtual void OnRemoveChild(MessageHandler* child);

    static unsigned GetNextMSGID();

    static constexpr unsigned MSGID_AddChild = 0;
    static constexpr unsigned MSGID_RemoveChild = 1;

private:
    // Not owned; it must stay valid until this handler is destroyed or given another parent, since
    // both send to it.
    MessageHandler* _parent = nullptr;
};
