#pragma once

// Lets the utilities below the package library read package documents; called once at start-up.
void RegisterEgretPackageServices();
