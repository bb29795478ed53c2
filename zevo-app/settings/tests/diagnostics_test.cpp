// The diagnostics report.
