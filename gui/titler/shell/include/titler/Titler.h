// The titler's own service, ITitler (117): the main panel opens the titler to create or edit a
// title, dims it while a message or dialog is up, and registers the callback that receives the new
// titles of a create request. It hands every request to the edit context and the message controller.
#pragma once

#include <ITitler.h>

class Titler : public ITitler {
public:
    Titler();
    ~Titler() override;

    // A null callback (the client's port could not be reached) keeps the one registered before.
    void registerCallBack(ITitlerCallBack* callback) override;
    void showTitlerCreate(int target) override;
    void showTitlerEdit(int layer, std::wstring xmlPath) override;
    void showDialogMaskWidget(bool show) override;
    void showMessageMaskWidget(bool show) override;
};
