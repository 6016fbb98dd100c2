/*
 * Shows a set of rule pages one at a time. The constructor loads the pictures and builds the items
 * for page 1; after that, next and previous both go through TurnTo, which sets the page number and
 * refills the existing items from the layout. An item may be null, for example the turn buttons of
 * a single-page book, so TurnTo tests each pointer before using it.
 */
#include "framework/shell/RulesDialog.h"

#include <algorithm>

#include "framework/dialogs/DialogItem.h"
#include "framework/shell/ConfigFileRulesDialog.h"
#include "framework/media/Image.h"

namespace {

// Text items need something to render: an empty page text shows as a blank.
std::string Shown(const std::string& text) { return text.empty() ? " " : text; }

} // namespace

RulesDialog::RulesDialog(ConfigFileRulesDialog* layout, Cast* cast, int id, DialogAttributes* attributes,
                         DialogListener* listener)
    : CastMemberDialogResizable(layout, cast, id, attributes, listener), _layout(layout)
{
    SetName("RulesDialog");
    if (!layout) {
        DebugVar(-1, "ERROR: The rules dialog has no layout");
        return;
    }
    UseTransparentBackground();
    layout->LoadPictures();
    // A virtual call inside a constructor runs this class's version, even for a derived class that
    // overrides it. The pictures are loaded first because their images are handed to the items
    // here.
    AddItems();
    InitBackground();
}

RulesDialog::~RulesDialog() = default;

int RulesDialog::GetPages() const { return _layout ? _layout->GetPages() : 0; }

void RulesDialog::AddItems()
{
    ConfigFileRulesDialog* layout = _layout;
    DialogItem* done = AddButton(layout->_doneImage, layout->_donePos.x, layout->_donePos.y, RulesDone, ExitOk);
    if (done) {
        SetEscKeyItem(done);
    }
    const int pages = GetPages();
    if (pages > 1) {
        _nextButton = AddButton(layout->_nextImage, layout->_nextPos.x, layout->_nextPos.y, RulesNext, ExitNone);
        _previousButton =
            AddButton(layout->_prevImage, layout->_prevPos.x, layout->_prevPos.y, RulesPrevious, ExitNone);
        if (_previousButton) {
            _previousButton->SetInactive(true);
        }
    }
    InitOpenAnim();
    if (pages < 1) {
        return;
    }
    if (Image* pictures = layout->_picturesImage) {
        // Each frame needs at least one pixel of the strip's width: 5 pages on a strip 3 pixels
        // wide give 3 frames. The inner max keeps clamp's upper bound from falling below its lower
        // one.
        const int frames = std::clamp(pages, 1, std::max(1, pictures->GetW()));
        _picture = AddImage(pictures, layout->_picturesPos.x, layout->_picturesPos.y, frames, 0, true);
    }
    _title = AddText(Shown(layout->GetTitle(_page)), layout->_titlePos.x, layout->_titlePos.y, layout->_titleColor,
                     layout->_titleFont, layout->_titleJustify, layout->_titleWidth);
    _rule = AddTextBox(Shown(layout->GetRule(_page)), layout->_textPos.x, layout->_textPos.y, layout->_textColor,
                       layout->_textFont, layout->_textJustify, layout->_textDim, 2);
}

int RulesDialog::FrameOf(int page) const
{
    if (!_picture) {
        return 0;
    }
    // Pages count from 1 and frames from 0; with 3 frames, page 5 shows frame 2.
    return std::clamp(page - 1, 0, _picture->GetFrameCount() - 1);
}

void RulesDialog::TurnTo(int page)
{
    const int pages = GetPages();
    if (pages < 1) {
        return;
    }
    _page = std::clamp(page, 1, pages);
    if (_nextButton) {
        _nextButton->SetInactive(_page >= pages);
    }
    if (_previousButton) {
        _previousButton->SetInactive(_page <= 1);
    }
    if (_title) {
        _title->SetText(Shown(_layout->GetTitle(_page)));
    }
    if (_rule) {
        _rule->SetText(Shown(_layout->GetRule(_page)));
    }
    if (_picture) {
        _picture->SetFrame(FrameOf(_page));
    }
    Repaint();
}

void RulesDialog::DialogButtonClicked(int, int item, int)
{
    if (!_layout) {
        return;
    }
    if (item == RulesNext) {
        TurnTo(_page + 1);
    } else if (item == RulesPrevious) {
        TurnTo(_page - 1);
    }
}

bool RulesDialog::EscKeyPressed()
{
    if (GetEscItem() || IsClosing()) {
        return CastMemberDialogResizable::EscKeyPressed();
    }
    // Without a done button Esc is the way out, and it closes the book as done would.
    DialogListener* external = _listener;
    // The listener and the flag are taken before detaching, because the dialog may be gone
    // afterwards; the report is a member call, so it runs only while the flag still holds.
    auto alive = AliveFlag();
    DetachDialog();
    if (*alive) {
        ReportButtonClicked(RulesDone, 0, external);
    }
    return true;
}
