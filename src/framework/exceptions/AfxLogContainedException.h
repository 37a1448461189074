#pragma once

// Inside a catch block: reports the exception being handled on the standard error, and deletes
// it when it is a framework exception that asks to be deleted. Every place that contains an
// exception instead of passing it on reports it here, so no failure goes unseen.
void AfxLogContainedException(const char* where);
