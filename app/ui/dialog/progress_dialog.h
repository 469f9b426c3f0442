#pragma once

#include "core/widgets/dialog_handle.h"
#include "ui/custom/busy_spinner.h"

// The busy indicator: transparent, a spinner in the accent colour at its centre. Back cannot close it.
class ProgressDialog : public BusySpinner {
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget *parent = nullptr);
};

ProgressDialog *progressDialog();

// Shows a busy indicator, not dismissible, with the default 300 ms transition. The caller closes
// exactly this one through the handle when its work ends.
DialogHandle showProgressDialog();
