// The modal form base: how a showing ends and what result it leaves.
#include "platform/Form.h"

#include "platform/QtDialogService.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class TFormEssai : public Form {
public:
    int activations = 0;
    ModalResult answerOnActivate = ModalResult::None;
    void FormActivate() override
    {
        ++activations;
        if (answerOnActivate != ModalResult::None)
            setModalResult(answerOnActivate);
    }
};

} // namespace

TEST(Form, ModalResultEndsTheShowingAndIsRecorded)
{
    const std::vector<ModalResult> results = {ModalResult::OK, ModalResult::Cancel, ModalResult::Yes,
                                              ModalResult::No, ModalResult::Abort};
    for (ModalResult r : results) {
        SCOPED_TRACE(static_cast<int>(r));
        TFormEssai form;
        form.show();
        form.setModalResult(r);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.modalResult(), r);
        EXPECT_EQ(form.result(), static_cast<int>(r));
    }
}

TEST(Form, NoResultKeepsTheFormOpen)
{
    TFormEssai form;
    form.show();
    form.setModalResult(ModalResult::None);
    EXPECT_TRUE(form.isVisible());
    form.hide();
}

TEST(Form, RejectAndAcceptGiveCancelAndOK)
{
    // Escape and the close box go through reject().
    TFormEssai rejected;
    rejected.show();
    rejected.reject();
    EXPECT_FALSE(rejected.isVisible());
    EXPECT_EQ(rejected.modalResult(), ModalResult::Cancel);

    TFormEssai closed;
    closed.show();
    closed.close();
    EXPECT_EQ(closed.modalResult(), ModalResult::Cancel);

    TFormEssai accepted;
    accepted.show();
    accepted.accept();
    EXPECT_EQ(accepted.modalResult(), ModalResult::OK);
}

TEST(Form, ShowingDirectlyDoesNotActivate)
{
    TFormEssai form;
    form.show();
    EXPECT_EQ(form.activations, 0);
    form.hide();
}

TEST(Form, ShowModalGoesThroughTheDialogService)
{
    testing_support::ScriptedDialogs dialogs;
    TFormEssai form;
    form.setObjectName("FormEssai");
    dialogs->answerForm([](Form&) { return ModalResult::Yes; });
    EXPECT_EQ(form.ShowModal(), ModalResult::Yes);
    EXPECT_EQ(form.activations, 1);
}

TEST(Form, RealServiceActivatesOnShowAndReturnsTheResult)
{
    // A form that answers in its FormActivate ends its modal loop (rather than leaving the loop
    // running over a hidden form); each showing activates once and starts without a result.
    QtDialogService service;
    TFormEssai form;
    form.answerOnActivate = ModalResult::Yes;
    EXPECT_EQ(service.showModal(form), ModalResult::Yes);
    EXPECT_EQ(form.activations, 1);
    EXPECT_FALSE(form.isVisible());

    form.answerOnActivate = ModalResult::Cancel;
    EXPECT_EQ(service.showModal(form), ModalResult::Cancel);
    EXPECT_EQ(form.activations, 2);
}
