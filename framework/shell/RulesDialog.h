#pragma once

#include "framework/Export.h"
#include "framework/dialogs/CastMemberDialogResizable.h"

class ConfigFileRulesDialog;

enum RulesItemId {
    RulesDone = 1,
    RulesNext = 3,
    RulesPrevious = 4,
};

// The game's rules as a book of pages: a title, a word-wrapped rule text and a picture per
// page. Next and previous turn the pages in place; done (or Esc) closes the book. Every time it
// is made it opens on page 1.
class FRAMEWORK_API RulesDialog : public CastMemberDialogResizable {
public:
    // The layout stays the caller's and must outlive the dialog.
    RulesDialog(ConfigFileRulesDialog* layout, Cast* cast, int id, DialogAttributes* attributes,
                DialogListener* listener);
    ~RulesDialog() override;

    virtual void AddItems();
    void DialogButtonClicked(int dialog, int item, int button) override;
    bool EscKeyPressed() override;

    int GetPage() const { return _page; }
    // The pages the layout can show; 0 leaves only the done button.
    int GetPages() const;
    DialogItem* GetNextButton() { return _nextButton; }
    DialogItem* GetPreviousButton() { return _previousButton; }
    DialogItem* GetTitleItem() { return _title; }
    DialogItem* GetRuleItem() { return _rule; }
    DialogItem* GetPictureItem() { return _picture; }

private:
    void TurnTo(int page);
    // The picture frame of a page, within the frames the strip was cut into.
    int FrameOf(int page) const;

    ConfigFileRulesDialog* _layout = nullptr;
    int _page = 1;
    DialogItem* _nextButton = nullptr;
    DialogItem* _previousButton = nullptr;
    DialogItem* _title = nullptr;
    DialogItem* _rule = nullptr;
    DialogItem* _picture = nullptr;
};
